#!/usr/bin/env python3
"""Runs each example program in a tmux pane with a scripted key sequence and checks its
screen and exit status, as the end-to-end tests do for the demonstrations.

    scripts/check-examples.py NAME=PROGRAM...   (NAME: hello, menu, form, textwin)

The form example is started in its program's folder, where its build put order.CFO."""

import datetime
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from tmux_harness import Pane, expect_rows, tty_checked  # noqa: E402


def key(p, k, until):
    p.send(k)
    return p.wait_for(until, what=f"the effect of {k}")


def ends(p, status):
    got = p.wait_exit_status()
    assert got == status, f"exit status {got}, want {status}\n" + p.all_text()
    assert "TTY-RESTORED" in p.all_text(), "terminal modes not restored"


def hello(p):
    p.wait_text("textui runs in your terminal")
    expect_rows("message box", p.text_rows(20, 10, 32, 3),
                ["┌" + "─" * 10 + "┤ Hello ├" + "─" * 11 + "┐",
                 "│ textui runs in your terminal │",
                 "└" + "─" * 30 + "┘"])
    expect_rows("message box colours", p.attr_rows(21, 11, 30, 1), ["1F" * 30])
    p.send("Enter")
    ends(p, 0)


def menu(p):
    p.wait_text("Cherry")
    expect_rows("menu", p.text_rows(30, 8, 13, 6),
                ["╔═╡ Fruit ╞═╗", "║ Apple     ║", "║ Banana    ║", "║ Cherry    ║",
                 "║ Date      ║", "╚═══════════╝"])
    # Apple current; the hot letters B and C marked; Date disabled.
    expect_rows("menu colours", p.attr_rows(30, 8, 13, 6),
                ["1F" * 4 + "1E" * 5 + "1F" * 4,
                 "1F" + "70" * 11 + "1F",
                 "1F17" + "1C" + "17" * 9 + "1F",
                 "1F17" + "1C" + "17" * 9 + "1F",
                 "1F" + "18" * 11 + "1F",
                 "1F" * 13])
    p.send("d")  # a disabled item's letter does nothing
    key(p, "c", lambda rows: any("You chose Cherry." in r for r in rows))
    p.send("Enter")
    ends(p, 3)


def order_form(quantity):
    due = (datetime.date.today() + datetime.timedelta(days=1)).strftime("%d.%m.%y")
    return ["╔" + "═" * 14 + "╡ Order ╞" + "═" * 15 + "╗",
            "║" + " " * 38 + "║",
            "║      Item:  Teapot" + " " * 19 + "║",
            f"║  Quantity:  {quantity:>2}" + " " * 23 + "║",
            f"║       Due:  {due}" + " " * 17 + "║",
            "║" + " " * 38 + "║",
            "║" + " " * 38 + "║",
            "╚" + "═" * 38 + "╝"]


def form(p):
    p.wait_text("Quantity:")
    expect_rows("form", p.text_rows(20, 5, 40, 8), order_form(1))
    # Labels in the form's colours, the first field highlighted (its colours swapped).
    expect_rows("labels and fields", p.attr_rows(21, 7, 16, 1), ["30" * 13 + "61" * 3])
    key(p, "Tab", lambda r: True)
    p.send("C-End")
    p.send("0")
    p.wait_for(lambda r: r[7][33:35] == "0 ", what="the 0 typed")
    key(p, "Enter", lambda r: "Enter a number from 1 to 99" in r[12])
    expect_rows("refusal", [p.text_rows(20, 13, 40, 1)[0].strip()], ["Enter a number from 1 to 99"])
    p.send("C-End")
    p.send("1")
    p.send("2")
    p.wait_for(lambda r: r[7][33:35] == "12", what="12 typed")
    key(p, "F10", lambda r: any("12 x Teapot" in row for row in r))
    p.send("Enter")
    ends(p, 0)


def textwin(p):
    p.wait_text("Your name:")
    expect_rows("window top", p.text_rows(10, 5, 50, 1),
                ["┌" + "─" * 18 + "┤ Greeting ├" + "─" * 18 + "┐"])
    for ch in "Ada":
        p.send(ch)
    p.wait_text("Your name: Ada")
    key(p, "Enter", lambda rows: any("Hello, Ada!" in r for r in rows))
    for k, shown in (("Up", "0x4800 Up"), ("F1", "0x3B00 F1"), ("q", "0x1071 'q'")):
        key(p, k, lambda rows, shown=shown: any(shown in r for r in rows))
    expect_rows("window text", [r.rstrip() for r in p.text_rows(11, 6, 48, 6)],
                ["Your name: Ada", "Hello, Ada! Type keys, Esc ends.", "0x4800 Up",
                 "0x3B00 F1", "0x1071 'q'", ""])
    expect_rows("window colours", p.background_rows(11, 6, 48, 6), ["1" * 48] * 6)
    p.send("Escape")
    ends(p, 0)


def menubar(p):
    p.wait_text("Help")
    expect_rows("bar", p.text_rows(1, 1, 80, 1), [" " * 17 + "File" + " " * 17 + "View" + " " * 17 +
                                                  "Help" + " " * 17])
    key(p, "Enter", lambda rows: "Open" in rows[2])
    expect_rows("File pull-down", p.text_rows(18, 2, 12, 5),
                ["┌─┤ File ├─┐", "│ Open     │", "│ Save     │", "│ Quit     │", "└──────────┘"])
    key(p, "s", lambda rows: "title 1, item 2" in rows[8])
    key(p, "q", lambda rows: "Quit? (y/n)" in rows[16])
    key(p, "n", lambda rows: "Quit?" not in rows[16] and "title 1, item 3" in rows[9])
    key(p, "q", lambda rows: "Quit? (y/n)" in rows[16])
    p.send("y")
    ends(p, 0)


CHECKS = {"hello": hello, "menu": menu, "form": form, "textwin": textwin, "menubar": menubar}


def main():
    failed = 0
    for arg in sys.argv[1:]:
        name, program = arg.split("=", 1)
        program = os.path.abspath(program)
        try:
            with Pane(tty_checked(program), 80, 25, cwd=os.path.dirname(program)) as p:
                CHECKS[name](p)
            print(f"ok   example {name}: {program}")
        except AssertionError as e:
            failed += 1
            print(f"FAIL example {name}: {program}\n{e}")
    print(f"example runs: {len(sys.argv) - 1 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
