"""Screen readers follow the terminal cursor: in tmux, while menudemo's bar, pull-downs and
help boxes and windemo's quit confirmation wait with the cursor hidden, the terminal's cursor
stands in what is selected (the title, the item's bar, the box's first text line), still
hidden unless TEXTUI_CURSOR=visible asks to show it, on the item's first character."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir, run_cases, tty_checked  # noqa: E402

BIN = os.path.join(build_dir(), "bin")


def cursor(p):
    """The terminal cursor as a 1-based cell and whether it is shown."""
    x, y, shown = p._tmux("display-message", "-p",
                          "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
    return int(x) + 1, int(y) + 1, shown == "1"


def in_run(p, col, row, x):
    """Cell x of the row is in the run of cells in the colours of cell col (1-based); of a
    blank only its background counts, as erasing keeps no foreground in tmux."""
    cells = p.cells()[row - 1]
    want = cells[col - 1][1]
    lo, hi = sorted((col, x))
    return all(a == want or (ch == " " and a >> 4 == want >> 4)
               for ch, a in cells[lo - 1:hi])


def at(col, row, shown=False):
    """Shown, the cursor is on the cell; hidden, anywhere on the row in the run of that
    cell's colours (what is selected), where the frame's last write may leave it."""
    def there(p):
        x, y, on = cursor(p)
        return on == shown and y == row and (x == col or (not shown and in_run(p, col, row, x)))

    def step(p):
        deadline = time.monotonic() + 10
        while not there(p):
            if time.monotonic() > deadline:
                raise AssertionError(f"cursor {cursor(p)}, expected {(col, row, shown)}; "
                                     "screen:\n" + p.text())
            time.sleep(0.02)
    step.name = f"cursor at {col},{row}"
    return step


def key(k, until):
    def step(p):
        p.send(k)
        p.wait_text(until)
    step.name = k
    return step


def gone(k, text):
    def step(p):
        p.send(k)
        p.wait_for(lambda rows: not any(text in r for r in rows), what=f"{text!r} gone")
    step.name = k
    return step


MENUDEMO = [
    at(7, 1),                              # the bar: Records
    key("Right", "LOGOUT"), at(18, 1),     # Finance
    key("Enter", "Credits"), at(20, 3),    # its pull-down: Credits
    key("Down", "Debits"), at(20, 4),      # Debits
    gone("Escape", "Credits"), at(18, 1),  # back on Finance
    key("Left", "LOGOUT"), at(7, 1),
    key("F1", "Sorry"), at(25, 21),        # the bar's help box: its first line
    gone("Enter", "Sorry"), at(7, 1),
]

CASES = [
    # name, program, environment, steps
    ("menudemo: the cursor follows the bar, the pull-down and the help box", "menudemo", {},
     MENUDEMO),
    ("menudemo with TEXTUI_CURSOR=visible: the cursor shows there", "menudemo",
     {"TEXTUI_CURSOR": "visible"},
     [at(7, 1, True), key("Enter", "Appointment"), at(9, 3, True),
      key("Down", "Appointment"), at(9, 4, True)]),
    ("windemo: the quit confirmation's question", "windemo", {},
     [key("Escape", "Are you sure"), at(22, 21)]),
]


def run(name, program, env, steps):
    with tempfile.TemporaryDirectory() as empty:
        env = {"FORMS": BIN, **env}
        with Pane(tty_checked(os.path.join(BIN, program)), env=env, cwd=empty) as p:
            p.wait_for(lambda rows: any(r.strip() for r in rows), what="the program")
            time.sleep(0.1)
            for step in steps:
                step(p)


def main():
    return run_cases("focus", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
