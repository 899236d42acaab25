"""The C++ interface's Terminal in tmux: its destructor gives the terminal back, after a
normal return and when an exception thrown from a menu item's action unwinds past it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir, expect_exit_restored, tty_checked  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "uiprobe")


def run_probe(key, status):
    with Pane(tty_checked(PROBE + " 2>&1"), 80, 25) as p:
        p.wait_text("Throw")
        p.send(key)
        expect_exit_restored(p, status)
        return p.all_text()


def test_the_terminal_is_given_back_when_main_returns():
    run_probe("r", 0)


def test_the_terminal_is_given_back_when_an_exception_unwinds_past_it():
    text = run_probe("t", 4)
    assert "caught: restored" in text, text
