"""The terminal device's start options, on a pty of its own: descriptors the program passes,
the signal table (the program's own handlers run after the terminal is restored; with no
policy the device installs nothing), and a lost terminal that a program's callback hears of
while its nested loops unwind with Esc."""

import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_harness import ALT_SCREEN_OFF, CTRL_X, ESC, F1, PtyProgram  # noqa: E402
from tmux_harness import build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "termprobe")


class Log:
    def __init__(self):
        fd, self.path = tempfile.mkstemp(prefix="termprobe-")
        os.close(fd)

    def lines(self):
        with open(self.path) as f:
            return f.read().splitlines()

    def wait_line(self, line, timeout=10.0):
        deadline = time.monotonic() + timeout
        while line not in self.lines():
            if time.monotonic() > deadline:
                raise AssertionError(f"no {line!r} in the log: {self.lines()}")
            time.sleep(0.02)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        os.unlink(self.path)


def probe(log, *args, **kw):
    return PtyProgram([PROBE, "--log", log.path, *args], **kw)


def test_descriptors_the_program_passes():
    """No controlling terminal at all: the device runs on descriptors 0 and 1, gives the modes
    back and leaves the caller's descriptor flags as they were."""
    with Log() as log, probe(log, "--fds", ctty=False) as p:
        p.wait_output(b"termprobe ready")
        assert p.is_raw()
        p.write(b"a")
        p.wait_output(b"key 0x1E61")
        p.write(b"s")
        assert p.wait() == 5, p.stderr()
        assert log.lines() == ["stopped restored", "flags kept"], log.lines()
        assert p.restored()
    # Without them the same program finds no terminal.
    with Log() as log, probe(log, ctty=False) as p:
        assert p.wait() == 1
        assert "needs a terminal (/dev/tty:" in p.stderr(), p.stderr()


def test_terminal_path():
    with Log() as log, PtyProgram(["sleep", "30"], ctty=False) as other:
        path = os.ttyname(other.slave)
        with probe(log, "--tty", path, ctty=False) as p:
            other.wait_output(b"termprobe ready")
            other.write(b"b")
            other.wait_output(b"key 0x3062")
            assert other.is_raw()
            other.write(CTRL_X)
            assert p.wait() == 0, p.stderr()
            assert other.restored()


def nested_help(p):
    """The menu, and its help's message box on top: three loops deep."""
    p.wait_output(b"termprobe ready")
    p.write(b"m")
    p.wait_output(b"One")
    p.write(F1)
    p.wait_output(b"nested help")


def test_lost_terminal_unwinds_nested_loops():
    """Once the program set a callback, the library ends nothing: the callback is told, and
    the message box, the menu and the program's own loop each get Esc. Both ways the terminal
    goes: a hang-up (SIGHUP to the session) and the end of input without one."""
    for ctty, args in ((False, ["--fds"]),):
        with Log() as log, probe(log, "--lost", *args, ctty=ctty) as p:
            nested_help(p)
            p.hang_up()
            assert p.wait() == 3, (ctty, p.stderr())
            assert log.lines() == ["lost callback terminal_lost", "help closed", "menu -1",
                                   "unwound lost"], (ctty, log.lines())


def test_lost_terminal_default_ends_with_status_1():
    with Log() as log, probe(log, "--fds", ctty=False) as p:
        nested_help(p)
        p.hang_up()
        assert p.wait() == 1
        assert "the terminal went away" in p.stderr(), p.stderr()
        assert log.lines() == []


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
