#!/usr/bin/env python3
"""Runs each example program with a scripted key sequence and checks its screens and exit
status: in a tmux pane, as the end-to-end tests drive the demonstrations, or headless from
the environment (TEXTUI_HEADLESS with a script, every wait's screen dumped).

    scripts/check-examples.py [--headless] NAME=PROGRAM...
        (NAME: hello, hello_ui, menu, menubar, form, textwin, address; headless: all but the
        hellos)

Each program is started in its own folder, where the form example's build put order.CFO."""

import datetime
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from tmux_harness import Pane, expect_rows, tty_checked  # noqa: E402
from junit import record_env  # noqa: E402


def key(p, k, until):
    p.send(k)
    return p.wait_for(until, what=f"the effect of {k}")


def ends(p, status):
    got = p.wait_exit_status()
    assert got == status, f"exit status {got}, want {status}\n" + p.all_text()
    assert "TTY-RESTORED" in p.all_text(), "terminal modes not restored"


def hello_box(p, x, y, text_attr):
    """hello's message box at (x, y) until Enter; the C++ one is centred in the theme's colours."""
    p.wait_text("textui runs in your terminal")
    expect_rows("message box", p.text_rows(x, y, 32, 3),
                ["┌" + "─" * 10 + "┤ Hello ├" + "─" * 11 + "┐",
                 "│ textui runs in your terminal │",
                 "└" + "─" * 30 + "┘"])
    expect_rows("message box colours", p.attr_rows(x + 1, y + 1, 30, 1), [text_attr * 30])
    p.send("Enter")
    ends(p, 0)


def hello(p):
    hello_box(p, 20, 10, "1F")


def hello_ui(p):
    hello_box(p, 25, 12, "71")


def menu_at_start(p):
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


def menu(p):
    p.wait_text("Cherry")
    menu_at_start(p)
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


TEXTWIN_LINES = ["Your name: Ada", "Hello, Ada! Type keys, Esc ends.", "0x4800 Up", "0x3B00 F1",
                 "0x1071 'q'", ""]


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
    expect_rows("window text", [r.rstrip() for r in p.text_rows(11, 6, 48, 6)], TEXTWIN_LINES)
    expect_rows("window colours", p.background_rows(11, 6, 48, 6), ["1" * 48] * 6)
    p.send("Escape")
    ends(p, 0)


FILE_PULLDOWN = ["┌─┤ File ├─┐", "│ Open     │", "│ Save     │", "│ Quit     │", "└──────────┘"]


def menubar(p):
    p.wait_text("Help")
    expect_rows("bar", p.text_rows(1, 1, 80, 1), [" " * 17 + "File" + " " * 17 + "View" + " " * 17 +
                                                  "Help" + " " * 17])
    key(p, "Enter", lambda rows: "Open" in rows[2])
    expect_rows("File pull-down", p.text_rows(18, 2, 12, 5), FILE_PULLDOWN)
    key(p, "s", lambda rows: "title 1, item 2" in rows[8])
    key(p, "q", lambda rows: "Quit? (y/n)" in rows[16])
    key(p, "n", lambda rows: "Quit?" not in rows[16] and "title 1, item 3" in rows[9])
    key(p, "q", lambda rows: "Quit? (y/n)" in rows[16])
    p.send("y")
    ends(p, 0)


ADDRESS_SAVED = ["┌────┤ Saved ├─────┐", "│ Name: Łucja Żółw │", "│ Born: 14.02.1985 │",
                 "│ Kind: Work       │", "│ Card sent: yes   │", "│ Owes: 12.50      │",
                 "└──────────────────┘"]


def address(p):
    p.wait_text("Help")
    key(p, "e", lambda rows: "Entry" in rows[2])
    key(p, "e", lambda rows: "Wpis książki adresowej" in rows[8])
    assert "Entry" not in p.text_rows(1, 3, 80, 1)[0], "the pull-down closed before the form"
    p.send_literal("Łucja Żółw")
    p.wait_text("Łucja Żółw")
    for k in ("Tab", "14.02.85", "Tab", "Space", "Tab", "y", "Tab", "12.50"):
        p.send(k) if k in ("Tab", "Space") else p.send_literal(k)
    p.wait_text("12.50")
    key(p, "Escape", lambda rows: "Discard the changes? (y/n)" in "".join(rows))
    p.send("n")
    key(p, "F10", lambda rows: "Saved" in "".join(rows))
    expect_rows("saved", p.text_rows(31, 10, 20, 7), ADDRESS_SAVED)
    key(p, "Enter", lambda rows: "Saved" not in "".join(rows))
    key(p, "Escape", lambda rows: "Leave the address book? (y/n)" in "".join(rows))
    p.send("y")
    ends(p, 0)


CHECKS = {"hello": hello, "hello_ui": hello_ui, "menu": menu, "form": form, "textwin": textwin, "menubar": menubar,
          "address": address}


# --- headless runs: a script, then checks on the screens written at given waits

class Screen:
    """One screen of a headless dump, read as a pane is: 1-based rectangles of text rows and
    attribute rows."""

    def __init__(self, text, attrs):
        self.text, self.attrs = text, attrs

    def text_rows(self, x=1, y=1, w=0, h=0):
        return [r[x - 1:(x - 1 + w) if w else None] for r in self.text[y - 1:(y - 1 + h) if h else None]]

    def attr_rows(self, x=1, y=1, w=0, h=0):
        return [r[2 * (x - 1):2 * (x - 1 + w) if w else None]
                for r in self.attrs[y - 1:(y - 1 + h) if h else None]]


def dump_screens(dump):
    """{"wait 1": Screen, ..., "exit": Screen} from a dump written with TEXTUI_DUMP=every."""
    out, lines = {}, dump.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("--- "):
            height = int(lines[i + 1].split()[1].split("x")[1].rstrip(","))
            def rows(first):
                return [r[r.index("|") + 1:r.rindex("|")] for r in lines[first:first + height]]
            out[line[4:].split(",")[0]] = Screen(rows(i + 3), rows(i + 4 + height))
    return out


def headless_menu(screens):
    menu_at_start(screens["wait 1"])
    expect_rows("after d", screens["wait 2"].text_rows(30, 8, 13, 6),
                screens["wait 1"].text_rows(30, 8, 13, 6))
    assert "You chose Cherry." in screens["wait 3"].text_rows(1, 11, 80, 1)[0]
    expect_rows("exit", screens["exit"].text_rows(), [" " * 80] * 25)


def headless_menubar(screens):
    expect_rows("File pull-down", screens["wait 2"].text_rows(18, 2, 12, 5), FILE_PULLDOWN)
    assert "title 1, item 2" in screens["wait 3"].text_rows(2, 9, 20, 1)[0]
    assert "Quit? (y/n)" in screens["wait 4"].text_rows(1, 17, 80, 1)[0]
    assert "Quit?" not in screens["wait 5"].text_rows(1, 17, 80, 1)[0]
    assert "title 1, item 3" in screens["wait 5"].text_rows(2, 10, 20, 1)[0]
    expect_rows("exit", screens["exit"].text_rows(), [" " * 80] * 25)


def headless_form(screens):
    expect_rows("form", screens["wait 1"].text_rows(20, 5, 40, 8), order_form(1))
    expect_rows("labels and fields", screens["wait 1"].attr_rows(21, 7, 16, 1),
                ["30" * 13 + "61" * 3])
    expect_rows("refusal", [screens["wait 3"].text_rows(20, 13, 40, 1)[0].strip()],
                ["Enter a number from 1 to 99"])
    assert "12 x Teapot" in screens["wait 4"].text_rows(1, 11, 80, 1)[0]


def headless_textwin(screens):
    expect_rows("window text", [r.rstrip() for r in screens["wait 5"].text_rows(11, 6, 48, 6)],
                TEXTWIN_LINES)
    expect_rows("window colours", [r[0::2] for r in screens["wait 5"].attr_rows(11, 6, 48, 6)],
                ["1" * 48] * 6)
    expect_rows("exit", screens["exit"].text_rows(), [" " * 80] * 25)


def headless_address(screens):
    assert "Łucja Żółw" in screens["wait 4"].text_rows(1, 11, 80, 1)[0]
    assert "Entry" not in screens["wait 3"].text_rows(1, 3, 80, 1)[0]
    assert "Discard the changes? (y/n)" in screens["wait 9"].text_rows(1, 13, 80, 1)[0]
    expect_rows("saved", screens["wait 11"].text_rows(31, 10, 20, 7), ADDRESS_SAVED)
    assert "textui's C++ interface" in screens["wait 14"].text_rows(1, 13, 80, 1)[0]
    assert "Leave the address book? (y/n)" in screens["wait 16"].text_rows(1, 13, 80, 1)[0]
    expect_rows("exit", screens["exit"].text_rows(), [" " * 80] * 25)


# name: (script, exit status, check of the screens)
HEADLESS = {
    "menu": ("d\nc\nEnter\n", 3, headless_menu),
    "menubar": ("Enter\ns\nq\nn\nq\ny\n", 0, headless_menubar),
    "form": ("Tab\nCtrl-End \"0\" Enter\nCtrl-End \"12\" F10\nEnter\n", 0, headless_form),
    "textwin": ("\"Ada\" Enter\nUp\nF1\nq\nEsc\n", 0, headless_textwin),
    "address": (open(os.path.join(ROOT, "examples", "address", "address.script"),
                     encoding="utf-8").read(), 0, headless_address),
}


def run_headless(name, program):
    script, status, check = HEADLESS[name]
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
        env.update(TEXTUI_HEADLESS=path, TEXTUI_DUMP="every")
        p = subprocess.run([program], env=env, cwd=os.path.dirname(program), timeout=60,
                           stdin=subprocess.DEVNULL, capture_output=True, text=True)
    assert p.returncode == status, f"exit status {p.returncode}, want {status}\n{p.stderr}"
    try:
        check(dump_screens(p.stdout))
    except (AssertionError, KeyError) as e:
        raise AssertionError(f"{e!r}\n{p.stdout}") from e


def main():
    headless = sys.argv[1:2] == ["--headless"]
    args = sys.argv[2:] if headless else sys.argv[1:]
    failed = 0
    for arg in args:
        name, program = arg.split("=", 1)
        program = os.path.abspath(program)
        how = "headless" if headless else "tmux"
        case = f"example {name} ({how}, {os.path.basename(os.path.dirname(program))} build)"
        started = time.monotonic()
        try:
            if headless:
                run_headless(name, program)
            else:
                with Pane(tty_checked(program), 80, 25, cwd=os.path.dirname(program)) as p:
                    CHECKS[name](p)
            print(f"ok   example {name} ({how}): {program}")
            record_env(case, "passed", time.monotonic() - started)
        except AssertionError as e:
            failed += 1
            print(f"FAIL example {name} ({how}): {program}\n{e}")
            record_env(case, "failed", time.monotonic() - started, str(e))
    print(f"example runs: {len(args) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
