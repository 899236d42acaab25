"""The terminal's replies to the device's queries, on a pty whose model terminal answers as
told: the progressive keyboard protocol pushed only when the terminal answers and popped on
every way the terminal is given back, and replies split across slow reads that never become
keys."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_terminal_output import PtyProgram, wait_stopped  # noqa: E402
from tmux_harness import build_dir  # noqa: E402

BIN = os.path.join(build_dir(), "bin")
KEYS_QUERY, KEYS_PUSH, KEYS_POP = b"\x1b[?u", b"\x1b[>1u", b"\x1b[<u"
ATTRIBUTES_QUERY = b"\x1b[c"
ATTRIBUTES = b"\x1b[?62;22c"  # what a VT220-class terminal answers
PROTOCOL_ESC, PROTOCOL_CTRL_X = b"\x1b[27u", b"\x1b[120;5u"


def started(argv=None, env=None):
    """The program with its first frame read, up to its last query."""
    p = PtyProgram("xterm-256color", argv, env)
    first = p.read_until(ATTRIBUTES_QUERY)
    return p, first


def answer(p, reply, gap_ms=0):
    """The terminal answers, a byte every gap_ms (all at once for 0)."""
    if not gap_ms:
        os.write(p.fd, reply)
        return
    for b in reply:
        os.write(p.fd, bytes([b]))
        time.sleep(gap_ms / 1000)


def with_protocol(env=None):
    p, first = started(env=env)
    assert KEYS_QUERY in first, first
    answer(p, b"\x1b[?0u" + ATTRIBUTES)
    p.read_until(KEYS_PUSH)
    # A lone Esc in the protocol is a key at once: no delay to tell it from a sequence.
    p.key(PROTOCOL_ESC, b"Esc")
    return p


def test_keyboard_protocol_pushed_and_popped_on_exit_signal_suspend_and_crash():
    p = with_protocol()
    out, rc = p.finish(PROTOCOL_CTRL_X * 2)
    assert rc == 0 and KEYS_POP in out, (rc, out)
    assert out.index(KEYS_POP) < out.index(b"\x1b[?1049l"), out

    p = with_protocol()
    job = os.tcgetpgrp(p.fd)
    os.killpg(job, signal.SIGTSTP)
    p.read_until(KEYS_POP)
    wait_stopped(job)
    os.killpg(job, signal.SIGCONT)
    p.read_until(KEYS_PUSH)  # taken again on resuming
    p.key(PROTOCOL_ESC, b"Esc")
    os.killpg(job, signal.SIGTERM)
    out, rc = p.finish(b"")
    assert KEYS_POP in out and rc == -signal.SIGTERM & 0xFF, (rc, out)

    # A crash: the fatal signal's own path gives the terminal back too (a sanitized build
    # leaves SIGSEGV to it rather than ending in its report).
    p = with_protocol({"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":handle_segv=0"})
    os.killpg(os.tcgetpgrp(p.fd), signal.SIGSEGV)
    out, rc = p.finish(b"")
    assert KEYS_POP in out and rc == -signal.SIGSEGV & 0xFF, (rc, out)
    assert out.index(KEYS_POP) < out.index(b"\x1b[?1049l"), out


def test_silent_terminal_keeps_legacy_keys_and_legacy_setting_asks_nothing():
    p, first = started()
    answer(p, ATTRIBUTES)  # knows neither mode 2026 nor the keyboard protocol
    p.key(b"\x1b[B", b"Grey-Down")
    out, rc = p.finish()
    assert rc == 0 and KEYS_PUSH not in out and KEYS_POP not in out, out
    p, first = started(env={"TEXTUI_KEYS": "legacy"})
    assert KEYS_QUERY not in first, first
    answer(p, b"\x1b[?0u" + ATTRIBUTES)
    p.key(b"a", b"'a'")
    out, rc = p.finish()
    assert KEYS_PUSH not in out, out


def test_split_replies_never_become_keys():
    # formdemo's first field takes what is typed; an Esc would open the discard box.
    for gap in (1, 5, 20, 50, 200):
        p, first = started([os.path.join(BIN, "formdemo")], {"FORMS": BIN})
        p.drain()  # the rest of the first frame
        answer(p, b"\x1b[?2026;1$y", gap)
        answer(p, b"\x1b[?1u", gap)
        answer(p, ATTRIBUTES, gap)
        seen = p.key(b"Q", b"Q")
        assert b"$y" not in seen and b";1" not in seen and b"Discard" not in seen, (gap, seen)
        assert KEYS_PUSH in seen, (gap, seen)
        p.key(PROTOCOL_ESC, b"Discard")
        os.killpg(os.tcgetpgrp(p.fd), signal.SIGTERM)
        p.finish(b"")


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
