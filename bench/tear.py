"""Which frames can tear: on a Linux pty, a writer process writes a frame of N bytes to the
slave in one write(), as the terminal device does, while a reader on the master waits in poll(),
as an idle terminal emulator does, then reads. A frame of which a read returns only a part is
one the emulator may paint half of: it parses what it has read, and repaints on its timer
before the rest has come. Counts such frames over many trials per frame size.

The readers (the emulators' read sizes as their sources are known to have them; an assumption,
not looked up here): 4096 B, xterm's input buffer (and rxvt-unicode's); 8192 B, st's (BUFSIZ);
65536 B standing for the larger ones of VTE, kitty, Alacritty, WezTerm and tmux (through
libevent), which take 16 KiB to 1 MiB a read. "first read" parses one read before it may
repaint; "until empty" reads on without waiting until the pty has nothing more, as the
emulators with large buffers do before a repaint.

Cases: "idle", writer and reader where the scheduler puts them; "loaded", both pinned to one
CPU with a busy process; "rows": the frame made of 80-byte rows each ending in a line feed,
with the slave's modes as the device sets them (ONLCR off) and, to show that the measurement
can tell rows from bytes where the kernel does, with ONLCR on. The kernel sees bytes, not rows:
with ONLCR off a frame of many rows and one of a single long row go through alike.

  bench/tear.py [--trials N] [--sizes 64,256,...] [--smoke]
"""

import argparse
import os
import platform
import select
import termios
import time

SIZES = [64, 256, 1024, 2048, 2049, 3072, 4095, 4096, 8192, 16384, 65536]
SMOKE_SIZES = [64, 2048, 2049, 8192]
ROW_SIZES = [1024, 2048]
READERS = [("first read", 4096), ("first read", 8192), ("first read", 65536),
           ("until empty", 4096), ("until empty", 65536)]
# Long enough for the reader to be asleep in poll() when the frame comes.
WRITER_DELAY_S = 0.0003
ROW_BYTES = 80


def slave_modes(fd, onlcr):
    """Raw input and output processing as the terminal device leaves them: OPOST on, no
    newline translation unless onlcr."""
    m = termios.tcgetattr(fd)
    m[0] &= ~(termios.ICRNL | termios.INLCR | termios.IGNCR | termios.IXON | termios.IXOFF)
    m[1] |= termios.OPOST
    m[1] &= ~(termios.ONLCR | termios.OCRNL | termios.ONOCR | termios.ONLRET)
    if onlcr:
        m[1] |= termios.ONLCR
    m[3] &= ~(termios.ICANON | termios.ECHO | termios.ISIG | termios.IEXTEN)
    termios.tcsetattr(fd, termios.TCSANOW, m)


def frame_of(n, rows):
    """n bytes of text; with rows, 80-byte rows each ending in a line feed."""
    if not rows:
        return bytes(65 + i % 26 for i in range(n))
    row = b"x" * (ROW_BYTES - 1) + b"\n"
    return (row * (n // ROW_BYTES + 1))[:n]


def start_writer(slave, go, frame):
    """A process that writes frame in one write() after each byte it reads from go."""
    pid = os.fork()
    if pid:
        return pid
    while os.read(go, 1) == b"g":
        time.sleep(WRITER_DELAY_S)
        os.write(slave, frame)
    os._exit(0)


def start_busy(cpu):
    pid = os.fork()
    if pid:
        return pid
    os.sched_setaffinity(0, {cpu})
    while True:
        pass


def one_frame(master, go, n, mode, size):
    """Sends the writer its go and reads the frame as the reader named; True when torn."""
    os.write(go, b"g")
    p = select.poll()
    p.register(master, select.POLLIN)
    p.poll()
    got = len(os.read(master, size))
    torn = got < n
    if mode == "until empty":
        os.set_blocking(master, False)
        try:
            while got < n:
                got += len(os.read(master, size))
        except BlockingIOError:
            pass
        os.set_blocking(master, True)
        torn = got < n
    while got < n:  # the rest, before the next frame
        got += len(os.read(master, 1 << 16))
    return torn


def measure(n, trials, rows=False, onlcr=False):
    """Torn frames of n bytes per reader, over trials each, the readers taking turns."""
    master, slave = os.openpty()
    slave_modes(slave, onlcr)
    go_r, go_w = os.pipe()
    writer = start_writer(slave, go_r, frame_of(n, rows))
    expect = n + (frame_of(n, rows).count(b"\n") if onlcr else 0)
    torn = [0] * len(READERS)
    try:
        for _ in range(trials):
            for i, (mode, size) in enumerate(READERS):
                torn[i] += one_frame(master, go_w, expect, mode, size)
    finally:
        os.write(go_w, b"q")
        os.waitpid(writer, 0)
        for fd in (master, slave, go_r, go_w):
            os.close(fd)
    return torn


def loaded(job):
    """job() with this process (so the writer too) and a busy process on one CPU."""
    before = os.sched_getaffinity(0)
    cpu = max(before)
    busy = start_busy(cpu)
    os.sched_setaffinity(0, {cpu})
    try:
        return job()
    finally:
        os.sched_setaffinity(0, before)
        os.kill(busy, 9)
        os.waitpid(busy, 0)


def row(case, n, trials, torn):
    cells = " | ".join(f"{t} ({100.0 * t / trials:.1f}%)" if t else "0" for t in torn)
    return f"| {case} | {n} | {trials} | {cells} |"


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--trials", type=int, default=1000, help="frames per size and reader")
    ap.add_argument("--sizes", help="frame sizes in bytes, comma-separated")
    ap.add_argument("--smoke", action="store_true", help="a few sizes, 20 trials, no load")
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")] if args.sizes else SIZES
    if args.smoke:
        sizes, args.trials = SMOKE_SIZES, 20
    print(f"Linux {platform.release()}, {os.cpu_count()} CPUs, load average "
          f"{os.getloadavg()[0]:.1f}; frames torn (a read returned less than the frame), "
          "per reader\n")
    heads = " | ".join(f"{mode} {size}" for mode, size in READERS)
    print(f"| case | frame B | trials | {heads} |")
    print("|" + " --- |" * (3 + len(READERS)))
    for n in sizes:
        print(row("idle", n, args.trials, measure(n, args.trials)), flush=True)
    if args.smoke:
        return
    for n in sizes:
        print(row("loaded", n, args.trials, loaded(lambda: measure(n, args.trials))), flush=True)
    for n in ROW_SIZES:
        print(row("rows", n, args.trials, measure(n, args.trials, rows=True)), flush=True)
        torn = measure(n, args.trials, rows=True, onlcr=True)
        print(row("rows, ONLCR on", n, args.trials, torn), flush=True)


if __name__ == "__main__":
    main()
