"""The terminal device's start options, on a pty of its own: descriptors the program passes,
the signal table (the program's own handlers run after the terminal is restored; with no
policy the device installs nothing), and a lost terminal that a program's callback hears of
while its nested loops unwind with Esc."""

import os
import re
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_harness import ALT_SCREEN_OFF, CTRL_X, F1, MOUSE_OFF, PtyProgram  # noqa: E402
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
        assert log.lines() == ["stopped restored, actions kept", "flags kept"], log.lines()
        assert p.restored()
    # Without them the same program finds no terminal.
    with Log() as log, probe(log, ctty=False) as p:
        assert p.wait() == 1
        assert "needs a terminal (/dev/tty:" in p.stderr(), p.stderr()


ESCAPE = re.compile(rb"\x1b(\[[0-9;?$ ]*[@-~]|[()][0-9A-Za-z]|[=>78])")


def test_frames_arrive_whole_on_descriptors_that_share_the_input():
    """Descriptors 0 and 1 are one open file, which the device makes non-blocking for its
    input: a frame larger than the terminal takes at once still arrives whole while the
    terminal reads slowly."""
    cols, rows = 132, 60  # the widest screen
    with Log() as log, probe(log, "--fds", ctty=False, cols=cols, rows=rows) as p:
        p.wait_output(b"termprobe ready")
        start = len(p.output())
        p.pause_reading(0.5)
        p.write(b"f")
        p.wait_output(b"filled", start)
        expected = [bytes(ord("A") + (x + 2 * y) % 26 for x in range(1, cols + 1))
                    for y in range(1, rows)]
        deadline = time.monotonic() + 10
        while True:
            text = ESCAPE.sub(b"", p.output()[start:])
            missing = [y for y, row in enumerate(expected, 1) if row not in text]
            if not missing or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        assert not missing, f"rows never drawn whole: {missing[:10]}"
        p.write(b"s")
        assert p.wait() == 5, p.stderr()
        assert log.lines() == ["stopped restored, actions kept", "flags kept"], log.lines()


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
    for ctty, args in ((True, []), (False, ["--fds"])):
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


def test_own_handlers_run_after_the_terminal_is_restored():
    """A handler the program had is called with the terminal given back; one that ends the
    process leaves it restored, one that returns gets the program's screen back."""
    with Log() as log, probe(log, "--own", "TERM") as p:
        p.wait_output(b"termprobe ready")
        p.kill(signal.SIGTERM)
        assert p.wait() == 42, p.stderr()
        assert log.lines() == ["handler TERM restored"], log.lines()
        assert ALT_SCREEN_OFF in p.output() and p.restored()
    with Log() as log, probe(log, "--own", "USR1") as p:
        start = p.wait_output(b"termprobe ready")
        p.kill(signal.SIGUSR1)
        log.wait_line("handler USR1 restored")
        start = p.wait_output(ALT_SCREEN_OFF, start)
        p.wait_output(b"termprobe ready", start)  # repainted
        assert p.is_raw()
        p.write(b"a")
        p.wait_output(b"key 0x1E61", start)
        p.write(b"s")
        assert p.wait() == 5, p.stderr()
        assert log.lines()[-1] == "stopped restored, actions kept", log.lines()
        assert p.restored()


def test_own_handlers_of_signals_that_do_not_end_the_program():
    """SIGWINCH repaints and then calls the program's handler; a profiler's SIGPROF tick goes
    to its handler without the terminal being touched."""
    with Log() as log, probe(log, "--own", "WINCH", "--own", "PROF") as p:
        start = p.wait_output(b"termprobe ready")
        p.resize(100, 30)
        log.wait_line("handler WINCH raw")
        p.wait_output(b"termprobe ready", start)  # repainted
        p.kill(signal.SIGPROF)
        log.wait_line("handler PROF raw")
        p.write(b"a")
        p.wait_output(b"1E61", start)
        assert ALT_SCREEN_OFF not in p.output() and p.is_raw()
        p.write(CTRL_X)
        assert p.wait() == 0, p.stderr()
        assert p.restored()


# The signals whose default ends the process, beyond the four of the tmux tests.
ENDING = ["SIGPIPE", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM", "SIGPROF", "SIGXCPU",
          "SIGXFSZ", "SIGSYS", "SIGTRAP", "SIGIO", "SIGPWR", "SIGSTKFLT", "SIGILL"]


def test_every_ending_signal_restores_the_terminal():
    for name in ENDING:
        sig = getattr(signal, name)
        with Log() as log, probe(log) as p:
            p.wait_output(b"termprobe ready")
            p.kill(sig)
            assert p.wait() == -sig, (name, p.stderr())
            assert p.restored(), name
            out = p.output()
            assert ALT_SCREEN_OFF in out and MOUSE_OFF in out, (name, out[-200:])


def test_signal_policy_none_installs_nothing():
    """The program keeps its own handlers (and ncurses adds none); the terminal stays the
    program's until it calls terminal_stop."""
    with Log() as log, probe(log, "--signals-none", "--own", "TERM") as p:
        p.wait_output(b"termprobe ready")
        log.wait_line("actions kept")
        p.kill(signal.SIGTERM)
        log.wait_line("handler TERM raw")
        assert p.is_raw()
        p.write(b"s")
        assert p.wait() == 5, p.stderr()
        assert log.lines()[-1] == "stopped restored, actions kept", log.lines()
        assert p.restored()


def test_ctrl_z_without_job_control():
    """A session leader's process group is orphaned: nobody could resume it, so Ctrl-Z does
    nothing and the terminal never leaves raw mode, also when keys follow at once; with
    TEXTUI_CTRL_Z=key it is a key."""
    with Log() as log, probe(log) as p:
        start = p.wait_output(b"termprobe ready")
        burst = b"\x1a" + b"x" * 20 + b"\x03"
        for _ in range(2000):
            p.write(burst)
            assert p.is_raw()
            time.sleep(0.001)
        p.write(b"a")
        p.wait_output(b"1E61", start)  # only what changed on the screen is sent
        assert p.proc.poll() is None
        assert ALT_SCREEN_OFF not in p.output()
        assert b"2C1A" not in p.output()
        p.write(CTRL_X)
        assert p.wait() == 0, p.stderr()
        assert p.restored()
    with Log() as log, probe(log, env={"TEXTUI_CTRL_Z": "key"}) as p:
        p.wait_output(b"termprobe ready")
        p.write(b"\x1a")
        p.wait_output(b"key 0x2C1A")
        p.write(CTRL_X)
        assert p.wait() == 0


def test_mouse_off_sends_no_mouse_reporting():
    with Log() as log, probe(log, env={"TEXTUI_MOUSE": "0"}) as p:
        p.wait_output(b"termprobe ready")
        p.write(b"a")
        p.wait_output(b"key 0x1E61")
        p.write(CTRL_X)
        assert p.wait() == 0
        assert b"\x1b[?1000h" not in p.output()
        assert b"\x1b[?2004h" in p.output()  # the other modes are on as ever


def test_unknown_terminal_type_leaves_nothing_behind():
    """Falling back from a TERM terminfo does not know (or one that cannot place the cursor)
    to xterm-256color leaves nothing allocated: a sanitized program ends with its own
    status, not the leak checker's."""
    for term in ("no-such-terminal", "dumb"):
        with Log() as log, probe(log, env={"TERM": term}) as p:
            p.wait_output(b"termprobe ready")
            p.write(CTRL_X)
            assert p.wait() == 0, (term, p.stderr())
            assert "using xterm-256color" in p.stderr(), p.stderr()


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
