"""The terminal device with TERM=linux where no gpm daemon answers (a tmux pane is no
virtual console): the program runs as usual without a mouse, says nothing about gpm, blocks
nowhere and keeps no descriptor the failed connection left behind."""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir, skip, tty_checked  # noqa: E402
from test_terminal_restore import find_pid  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "keyprobe")


def open_files(pid):
    """What the process has open, descriptor numbers and inode numbers left out."""
    fd_dir = f"/proc/{pid}/fd"
    return sorted(re.sub(r"\d+", "N", os.readlink(os.path.join(fd_dir, fd)))
                  for fd in os.listdir(fd_dir))


def run_probe(term, err):
    """keyprobe in a pane with TERM=term and stderr into err; returns the pane and the
    program's open files once it is waiting for keys."""
    p = Pane(tty_checked(f"{PROBE} 2>{err}"), 80, 25, env={"TERM": term})
    started = time.monotonic()
    p.wait_text("keyprobe:", timeout=5)
    assert time.monotonic() - started < 3, "start took too long"
    return p, open_files(find_pid(p.pid()))


def test_linux_console_without_gpm():
    if os.path.exists("/dev/gpmctl"):
        skip("a gpm daemon may answer here")
        return
    with tempfile.TemporaryDirectory() as d:
        err = os.path.join(d, "err")
        p, files = run_probe("linux", err)
        with p:
            # No mouse: tmux is asked for no reports, and a report that comes anyway is no
            # click; the keys after it still arrive.
            assert p.terminal_modes()["mouse_any"] == "0", p.terminal_modes()
            p.click(5, 6)
            p.send("a")
            p.wait_text("#1 key 0x1E61 'a'")
            p.send("M-m")
            p.wait_text("mouse off")
            p.send("M-m")
            p.wait_text("mouse on")
            assert p.terminal_modes()["mouse_any"] == "0", p.terminal_modes()
            p.click(7, 8, "right")
            p.send("F1")
            p.wait_text("#4 key 0x3B00 F1")
            assert "click" not in p.all_text(), p.text()
            p.send("C-x")
            p.send("C-x")
            assert p.wait_exit_status() == 0
            assert "TTY-RESTORED" in p.all_text(), p.text()
            with open(err) as f:
                assert f.read() == "", "the program wrote on stderr"

        # The same files open as on a terminal where gpm is never asked.
        xp, xterm_files = run_probe("xterm-256color", err)
        with xp:
            pass
        assert files == xterm_files, f"TERM=linux: {files}\nxterm: {xterm_files}"


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
