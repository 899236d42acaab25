"""The terminal device's own escape sequences, read from a pseudo terminal: the modes it sets
and puts back, the cursor shapes and the speaker, for xterm-like terminals and the Linux
console."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_harness import PtyProcess, pty_environ  # noqa: E402
from tmux_harness import build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "keyprobe")


def wait_stopped(pid, timeout=10.0):
    """Waits until the process is stopped (state T in /proc)."""
    deadline = time.monotonic() + timeout
    while True:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if state == "T":
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"process {pid} never stopped (state {state})")
        time.sleep(0.01)


class PtyProgram(PtyProcess):
    """keyprobe (or argv) with TERM=term, run as a shell runs a job, so that it can stop;
    read up to what each step waits for."""

    def __init__(self, term, argv=None, env=None):
        super().__init__(argv or [PROBE], pty_environ({"TERM": term, **(env or {})}),
                         session="job", keep_slave=False)
        self.fd = self.master

    def key(self, data, echo):
        """Sends the key and returns the output up to keyprobe's line for it."""
        os.write(self.fd, data)
        return self.read_until(echo)

    def finish(self, keys=b"\x18\x18"):
        """Sends keys (Ctrl-X twice: keyprobe quits); all output to the end, and the status."""
        os.write(self.fd, keys)
        return self.read_to_end(), self.process.wait()


def test_xterm_modes_cursor_and_bell():
    p = PtyProgram("xterm-256color")
    # The shape comes with the cursor, at the end of the frame.
    start = p.read_until(b"Ctrl-X twice quits") + p.read_until(b"\x1b[3 q")
    for seq in (b"\x1b[?1049h", b"\x1b[?1000h\x1b[?1006h", b"\x1b[?2004h", b"\x1b[?1036s",
                b"\x1b[?1036h", b"\x1b[?1h\x1b=", b"\x1b[3 q"):  # normal cursor: underline
        assert seq in start, f"{seq!r} not set at start:\n{start!r}"
    p.key(b"\x1b[2~", b"Grey-Ins")
    p.read_until(b"\x1b[1 q")  # insert: block
    # Suspended and resumed, the terminal's default shape goes and the insert shape comes back.
    job = os.tcgetpgrp(p.fd)
    os.killpg(job, signal.SIGTSTP)
    p.read_until(b"\x1b[0 q")
    wait_stopped(job)  # a SIGCONT before the stop itself would leave it stopped for good
    os.killpg(job, signal.SIGCONT)
    p.read_until(b"\x1b[1 q")
    p.key(b"\x1b[2~", b"Grey-Ins")
    p.read_until(b"\x1b[3 q")
    os.write(p.fd, b"\x1b[20~")  # F9
    p.read_until(b"\x1b[?25l")  # hidden
    p.read_until(b"F9")
    os.write(p.fd, b"\x1b[20~")
    p.read_until(b"\x1b[?25h")
    os.write(p.fd, b"\x07")  # Ctrl-G: the beep, before the frame that shows the key
    p.read_until(b"\x07")
    p.read_until(b"Ctrl-G")
    out, rc = p.finish()
    assert rc == 0, rc
    for seq in (b"\x1b[?1006l\x1b[?1000l", b"\x1b[?2004l", b"\x1b[?1036r", b"\x1b[?1l\x1b>",
                b"\x1b[0 q", b"\x1b[?25h", b"\x1b[?1049l"):
        assert seq in out, f"{seq!r} not put back at exit:\n{out!r}"
    assert out.rindex(b"\x1b[?1049l") > out.rindex(b"\x1b[0 q"), "cursor reset after leaving"


def test_linux_console():
    p = PtyProgram("linux")
    start = p.read_until(b"Ctrl-X twice quits") + p.read_until(b"\x1b[?2c")  # underline
    assert b"\x1b[?1000h" not in start, "no mouse reporting on the Linux console"
    p.key(b"\x1b[2~", b"Grey-Ins")
    p.read_until(b"\x1b[?6c")  # block
    # Hidden and shown again: the console's cnorm resets the shape, so the block comes back.
    p.key(b"\x1b[20~", b"F9")
    os.write(p.fd, b"\x1b[20~")
    p.read_until(b"\x1b[?25h\x1b[?0c")
    p.read_until(b"\x1b[?6c")
    # The beep: the console's bell at 1000 Hz for 50 ms, its own settings put back after.
    os.write(p.fd, b"\x07")
    bell = p.read_until(b"\x1b[10]\x1b[11]")
    assert b"\x1b[10;1000]\x1b[11;" in bell and b"]\x07\x1b[10]" in bell, bell
    ms = int(bell.split(b"\x1b[11;")[1].split(b"]")[0])
    assert 50 <= ms < 200, ms
    out, rc = p.finish()
    assert rc == 0 and b"\x1b[?0c" in out, (rc, out)


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
