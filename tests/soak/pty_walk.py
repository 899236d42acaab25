#!/usr/bin/env python3
"""Random walks through menudemo, windemo and formdemo on the terminal device itself, in a pty (not
headless), meant for the sanitized build: the bytes a terminal sends for every key group
(letters, digits, function keys with Shift/Ctrl/Alt, cursor keys with modifiers, Alt-M,
Ctrl-C, Ctrl-Z, Esc, Enter, PgUp/PgDn), clicks and wheel notches anywhere, pastes and stray
bytes, with the terminal resized every SOAK_PTY_RESIZE events. Each run walks up to
SOAK_RUN_EVENTS events, then sends the keys that end the program; runs follow one another
until SOAK_PTY_EVENTS events have gone to each program. After every exit: no sanitizer
report or leak, and the terminal given back (its modes as before, the alternate screen, the
mouse and the paste mode off).

    tests/soak/pty_walk.py BUILD        (BUILD: the build folder with bin/, e.g. build-san)

SOAK_PTY_EVENTS (default 10000), SOAK_PTY_RESIZE (default 500), SOAK_RUN_EVENTS (default
1000), SOAK_SEED (default 1) and SOAK_JOBS (parallel runs, default 4) set the walk; a fault
names the run's seed and prints the byte stream's file.
"""

import concurrent.futures
import os
import random
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from pty_harness import PtyProgram  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from junit import record_env  # noqa: E402

SIZES = [(80, 25), (100, 30), (60, 20), (132, 43), (40, 12), (80, 24), (20, 5)]

MODS = {"": None, "Shift-": 2, "Alt-": 3, "Ctrl-": 5}
FKEYS = [b"P", b"Q", b"R", b"S"] + [b"15", b"17", b"18", b"19", b"20", b"21", b"23", b"24"]
CURSOR = [b"A", b"B", b"C", b"D", b"H", b"F"]
TILDE = [b"2", b"3", b"5", b"6"]  # Ins, Del, PgUp, PgDn


def fkey(rng):
    k, m = rng.choice(FKEYS), rng.choice(list(MODS.values()))
    if len(k) == 1:
        return b"\x1bO" + k if m is None else b"\x1b[1;%d" % m + k
    return b"\x1b[" + k + (b"" if m is None else b";%d" % m) + b"~"


def cursor(rng):
    m = rng.choice(list(MODS.values()))
    if rng.random() < 0.3:
        k = rng.choice(TILDE)
        return b"\x1b[" + k + (b"" if m is None else b";%d" % m) + b"~"
    k = rng.choice(CURSOR)
    return (b"\x1b[" if m is None else b"\x1b[1;%d" % m) + k


def click(rng, cols, rows):
    b, x, y = rng.choice((0, 2)), rng.randint(1, cols), rng.randint(1, rows)
    return b"\x1b[<%d;%d;%dM\x1b[<%d;%d;%dm" % (b, x, y, b, x, y)


def wheel(rng, cols, rows):
    return b"\x1b[<%d;%d;%dM" % (rng.choice((64, 65)), rng.randint(1, cols), rng.randint(1, rows))


def paste(rng):
    text = bytes(rng.choice(b"abc 123\r\n\x1b\t") for _ in range(rng.randint(0, 40)))
    return b"\x1b[200~" + text + b"\x1b[201~"


GROUPS = [
    (lambda r, c, h: bytes([r.choice(b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")]), 6),
    (lambda r, c, h: bytes([r.choice(b"0123456789")]), 4),
    (lambda r, c, h: fkey(r), 4),
    (lambda r, c, h: cursor(r), 8),
    (lambda r, c, h: r.choice((b"\r", b"\t", b"\x1b[Z", b"\x7f", b" ")), 4),
    (lambda r, c, h: b"\x1bm", 1),     # Alt-M
    (lambda r, c, h: b"\x03", 1),      # Ctrl-C
    (lambda r, c, h: b"\x1a", 1),      # Ctrl-Z
    (lambda r, c, h: b"\x1b", 1),      # Esc
    (lambda r, c, h: b"\x0c", 1),      # Ctrl-L
    (lambda r, c, h: click(r, c, h), 4),
    (lambda r, c, h: wheel(r, c, h), 1),
    (lambda r, c, h: paste(r), 1),
    (lambda r, c, h: bytes(r.randrange(256) for _ in range(r.randint(1, 8))), 1),
]

# formdemo: Esc asks whether to discard and y does; Enter closes the saved record's box.
EXIT = {"menudemo": [b"\x1b"] * 6, "windemo": [b"\x1b", b"y", b"a", b"b", b"c"],
        "formdemo": [b"\x1b", b"y", b"\r"]}

# What the device turns on, and what must come after its last appearance at exit.
MODES = [(b"\x1b[?1049h", b"\x1b[?1049l"), (b"\x1b[?1000h", b"\x1b[?1000l"),
         (b"\x1b[?2004h", b"\x1b[?2004l")]


def settle(p, quiet=0.02, limit=5.0):
    """Waits until the program has stopped writing for quiet seconds (or has ended)."""
    deadline = time.monotonic() + limit
    seen = -1
    while time.monotonic() < deadline and p.proc.poll() is None:
        n = len(p.output())
        if n == seen:
            return
        seen = n
        time.sleep(quiet)


def one_run(bin_dir, program, seed, run, n, resize_every, first_event, work):
    rng = random.Random(f"{seed}/pty/{program}/{run}")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
    env.update(FORMS=bin_dir, ASAN_OPTIONS="detect_leaks=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1", ESCDELAY="10")
    cols, rows = SIZES[0]
    sent = []
    faults = []
    events = resizes = 0
    with PtyProgram([os.path.join(bin_dir, program)], env=env, cols=cols, rows=rows,
                    noflsh=True) as p:
        # Keys typed before the program has taken the terminal are the shell's (Ctrl-C would
        # end it there): the walk starts once the program's screen is up.
        p.wait_output(b"\x1b[?1049h", timeout=30)
        settle(p, 0.05)
        while events < n and p.proc.poll() is None:
            if (first_event + events) % resize_every == 0 and first_event + events > 0:
                cols, rows = rng.choice([s for s in SIZES if s != (cols, rows)])
                p.resize(cols, rows)  # the kernel sends SIGWINCH
                resizes += 1
            fn = rng.choices([g for g, _ in GROUPS], weights=[w for _, w in GROUPS])[0]
            data = fn(rng, cols, rows)
            sent.append(data)
            try:
                p.write(data)
            except OSError:
                break
            events += 1
            if events % 25 == 0:
                settle(p)
        for key in EXIT[program] * 3:
            if p.proc.poll() is not None:
                break
            try:
                p.write(key)
            except OSError:
                break
            settle(p, 0.05)
        try:
            rc = p.wait(30)
        except Exception:  # noqa: BLE001
            faults.append("did not end after its exit keys")
            rc = None
        err = p.stderr()
        out = p.output()
        if "Sanitizer" in err or "runtime error" in err:
            faults.append("sanitizer report:\n" + err[-4000:])
        given_back = all(out.rfind(on) < out.rfind(off) for on, off in MODES)
        # Keys still streaming in after the program gave the terminal back at its exit are
        # the terminal's again: a Ctrl-C or Ctrl-\ there ends any program.
        late_key = rc in (-signal.SIGINT, -signal.SIGQUIT) and given_back and p.restored()
        if rc is not None and rc < 0 and not late_key:
            faults.append(f"ended by signal {-rc}")
        if rc is not None and not p.restored():
            faults.append("terminal modes not restored")
        for on, off in MODES:
            if out.rfind(on) > out.rfind(off):
                faults.append(f"{off!r} missing after the last {on!r}")
    if faults:
        path = os.path.join(work, f"{program}-{run}.bytes")
        with open(path, "wb") as f:
            f.write(b"".join(sent))
        with open(path[:-len(".bytes")] + ".out", "wb") as f:
            f.write(out)
        return (events, f"{program} run {run}: " + "; ".join(faults) + f"\n  bytes sent: {path}"
                f"\n  output's end: {out[-300:]!r}\n  stderr: {err[-300:]!r}", resizes)
    return events, None, resizes


def worker(bin_dir, program, share, per_run, resize_every, seed, first_run, stride, work):
    """One stream of events through successive runs; the resizes count along the stream,
    whatever run it is in."""
    walked, runs, faults, resizes = 0, 0, [], 0
    run = first_run
    while walked < share and len(faults) < 3:
        events, fault, r = one_run(bin_dir, program, seed, run, min(per_run, share - walked),
                                   resize_every, walked, work)
        walked += events
        resizes += r
        runs += 1
        run += stride
        if fault:
            faults.append(fault)
    return walked, runs, faults, resizes


def walk(bin_dir, program, total, per_run, resize_every, seed, jobs, work):
    share = -(-total // jobs)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        parts = [pool.submit(worker, bin_dir, program, share, per_run, resize_every, seed, i,
                             jobs, work) for i in range(jobs)]
        results = [f.result() for f in parts]
    return (sum(r[0] for r in results), sum(r[1] for r in results),
            [f for r in results for f in r[2]], sum(r[3] for r in results))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-san")
    bin_dir = os.path.join(build, "bin")
    total = int(os.environ.get("SOAK_PTY_EVENTS", "10000"))
    per_run = int(os.environ.get("SOAK_RUN_EVENTS", "1000"))
    resize_every = int(os.environ.get("SOAK_PTY_RESIZE", "500"))
    seed = os.environ.get("SOAK_SEED", "1")
    jobs = int(os.environ.get("SOAK_JOBS", "4"))
    work = tempfile.mkdtemp(prefix="textui-pty-soak-")
    failed = False
    for program in EXIT:
        t0 = time.monotonic()
        walked, runs, faults, resizes = walk(bin_dir, program, total, per_run, resize_every,
                                             seed, jobs, work)
        print(f"soak pty walk {program}: {walked} events in {runs} runs, {resizes} resizes "
              f"(seed {seed}), {time.monotonic() - t0:.0f} s: "
              f"{'FAILED' if faults else 'ok'}")
        for f in faults:
            print("  " + f)
        record_env(f"soak pty walk {program}", "failed" if faults else "passed",
                   time.monotonic() - t0, "\n".join(faults))
        failed = failed or bool(faults)
    if not failed:
        os.rmdir(work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
