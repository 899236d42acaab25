"""The mouse wheel in menudemo, in tmux: a notch is an Up or Down key while mouse input is on
(on the bar a notch down opens the pull-down, in it the highlight moves); with mouse input off
(Alt-M) the terminal has its wheel back and a notch is no key; TEXTUI_WHEEL=0 turns it off.
The notches are sent as the terminal reports them, SGR and legacy."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import run_cases  # noqa: E402
from test_menudemo import (acts, changes_nothing, check_bar, check_no_pulldown,  # noqa: E402
                           check_pulldown, click, key, run)

SGR = {"up": b"\x1b[<64;40;12M", "down": b"\x1b[<65;40;12M"}
LEGACY = {"up": b"\x1b[M`HR", "down": b"\x1b[MaHR"}


def notch(direction, check=None, encoding=SGR):
    return acts(lambda p: p.send_hex(encoding[direction]), f"a wheel notch {direction}", check)


def inert_notch(direction):
    return changes_nothing(lambda p: p.send_hex(SGR[direction]), f"a notch {direction}")


def mouse_reporting(flag):
    def check(p):
        deadline = time.monotonic() + 10
        while p.terminal_modes()["mouse_any"] != flag:
            if time.monotonic() > deadline:
                raise AssertionError(f"mouse reporting not {flag}: {p.terminal_modes()}")
            time.sleep(0.02)
    return check


def alt_m(flag):
    def step(p):
        p.send("M-m")
        mouse_reporting(flag)(p)
        time.sleep(0.05)
    return step


CASES = [
    ("a notch down opens the pull-down, notches move its highlight", (80, 25), True, [
        check_bar(1),
        mouse_reporting("1"),
        notch("down", check=check_pulldown("Records", 1)),
        notch("down", check=check_pulldown("Records", 2)),
        notch("down", check=check_pulldown("Records", 3), encoding=LEGACY),
        notch("up", check=check_pulldown("Records", 2)),
        notch("up", check=check_pulldown("Records", 1), encoding=LEGACY),
        notch("up", check=check_pulldown("Records", 6)),
        key("Escape", until=lambda r: "Appointment" not in "".join(r), check=check_bar(1)),
        lambda p: p.send("Escape"),
    ], 0),
    ("Alt-M gives the terminal its wheel back; Alt-M again takes it", (80, 25), True, [
        check_bar(1),
        alt_m("0"),
        inert_notch("down"),
        alt_m("1"),
        notch("down", check=check_pulldown("Records", 1)),
        key("Escape", until=lambda r: "Appointment" not in "".join(r), check=check_bar(1)),
        lambda p: p.send("Escape"),
    ], 0),
    ("TEXTUI_WHEEL=0: a notch is no key, clicks still work", (80, 25), True, [
        check_bar(1),
        inert_notch("down"),
        click(8, 1, check=check_pulldown("Records", 1)),
        inert_notch("down"),
        key("Escape", until=lambda r: "Appointment" not in "".join(r),
            check=lambda p: (check_bar(1)(p), check_no_pulldown("Records")(p))),
        lambda p: p.send("Escape"),
    ], 0, {"TEXTUI_WHEEL": "0"}),
]


def main():
    return run_cases("wheel", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
