"""Standard error while the UI is up, on a pty that is the program's standard error too: held
off the screen and shown once the terminal is given back, at exit, on suspend, on a crash."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_terminal_output import PtyProgram, wait_stopped  # noqa: E402
from tmux_harness import build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "termprobe")
LINE = b"termprobe: a line on stderr"
LEFT = b"\x1b[?1049l"  # the alternate screen left: the terminal given back
CTRL_X = b"\x18"
# The sanitizers' own handlers for the faults would run after the device's; here the default
# acts, as in a normal build.
SAN = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":handle_segv=0:handle_abort=0"}


def started(env=None):
    p = PtyProgram("xterm-256color", [PROBE], {**SAN, **(env or {})})
    p.read_until(b"termprobe ready")
    return p


def held_then_shown(p):
    """'e' writes the line: nothing of it reaches the screen while the UI is up."""
    seen = p.key(b"e", b"key 0x1265")
    assert LINE not in seen, seen
    p.drain(0.2)


def shown_after_restore(out):
    assert LINE in out and LEFT in out and out.index(LEFT) < out.index(LINE), out[-600:]


def test_held_until_exit():
    p = started()
    held_then_shown(p)
    out, rc = p.finish(CTRL_X * 2)
    assert rc == 0, rc
    shown_after_restore(out)


def test_shown_on_suspend_and_held_again_after():
    p = started()
    held_then_shown(p)
    job = os.tcgetpgrp(p.fd)
    os.killpg(job, signal.SIGTSTP)
    shown_after_restore(p.read_until(LINE))
    wait_stopped(job)
    os.killpg(job, signal.SIGCONT)
    p.read_until(b"\x1b[?1049h")
    held_then_shown(p)
    out, rc = p.finish(CTRL_X * 2)
    shown_after_restore(out)


def test_shown_when_the_program_crashes():
    for how in ("abort", "SIGSEGV"):
        p = started()
        held_then_shown(p)
        if how == "abort":
            out, rc = p.finish(b"!")  # an assertion's abort
            assert rc == -signal.SIGABRT & 0xFF, (how, rc)
        else:
            os.killpg(os.tcgetpgrp(p.fd), signal.SIGSEGV)
            out, rc = p.finish(b"")
            assert rc == -signal.SIGSEGV & 0xFF, (how, rc)
        shown_after_restore(out)


def test_pass_writes_at_once():
    p = started({"TEXTUI_STDERR": "pass"})
    seen = p.key(b"e", b"key 0x1265")
    assert LINE in seen, seen
    p.finish(CTRL_X * 2)


def test_a_setting_refused_is_said_after_restore():
    """Said once stderr is held, not before the UI takes the terminal: shown after it."""
    line = b'textui: TEXTUI_PALETTE="#12" is neither vga nor sixteen #RRGGBB; ignored'
    p = PtyProgram("xterm-256color", [PROBE], {**SAN, "TEXTUI_PALETTE": "#12"})
    out = p.read_until(b"termprobe ready")
    rest, rc = p.finish(CTRL_X * 2)
    out += rest
    assert rc == 0, rc
    assert out.count(line) == 1 and out.index(LEFT) < out.index(line), out[-600:]


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
