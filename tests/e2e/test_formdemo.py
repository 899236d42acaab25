"""formdemo end to end in tmux: the patient record filled in field by field, refusals with
their message under the form, the hidden PIN, the record read back, Esc with its question,
and clicks, as a user drives it. The form is found through FORMS, as the README runs it."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import (Pane, build_dir, expect_exit_restored, expect_rows,  # noqa: E402
                          run_cases, tty_checked)

BIN = os.path.join(build_dir(), "bin")
PROGRAM = os.path.join(BIN, "formdemo")

FIELD, CURRENT, MESSAGE = 0x1E, 0x61, 0x4F  # yellow on blue; swapped; white on red
X = 30                                       # the fields' column
ROW = {"name": 6, "born": 7, "insure": 8, "paid": 9, "amount": 10, "pin": 11}
WIDTH = {"name": 30, "born": 8, "insure": 13, "paid": 3, "amount": 8, "pin": 4}
MESSAGE_ROW = 18                             # under the form (rows 4 to 17)
QUESTION = "Discard the changes to this record?"


def hx(attr, n=1):
    return f"{attr:02X}" * n


def shows(p, field, text):
    got = p.text_rows(X, ROW[field], len(text), 1)
    expect_rows(f"{field} field", got, [text])


def current(field):
    """A check that the field is the highlighted one (its editor's cells)."""
    def check(p):
        expect_rows(f"{field} highlighted", p.attr_rows(X, ROW[field], WIDTH[field], 1),
                    [hx(CURRENT, WIDTH[field])])
    return check


def pin_masked(typed_text):
    """The PIN shows one * per character and its characters appear nowhere on the screen."""
    def check(p):
        shows(p, "pin", ("*" * len(typed_text)).ljust(WIDTH["pin"]))
        assert typed_text not in p.text(), p.text()
    return check


def message(text):
    def check(p):
        row = p.text_rows(11, MESSAGE_ROW, 60, 1)[0]
        assert row.strip() == text, f"message row: {row!r}"
        pad = (60 - len(text)) // 2
        expect_rows("message colours", p.attr_rows(11 + pad, MESSAGE_ROW, len(text), 1),
                    [hx(MESSAGE, len(text))])
    return check


def no_message(p):
    assert p.text_rows(1, MESSAGE_ROW, 80, 1)[0].strip() == "", p.text()


# --- steps: each sends one key and waits until the screen shows its effect
def looks(p):
    """Text and colours: moving from field to field changes only colours."""
    return p.rows(), p.attr_rows()


def wait_change(p, before, what):
    p.wait_for(lambda _: looks(p) != before, what=what)


def key(k, until=None, check=None):
    def step(p):
        before = looks(p)
        p.send(k)
        if until is None:
            wait_change(p, before, f"the effect of {k}")
        else:
            p.wait_for(until, what=f"the effect of {k}")
        if check:
            check(p)
    return step


def typed(text, check=None):
    def step(p):
        for ch in text:
            before = looks(p)
            p.send_literal(ch)
            if ch == " ":  # a blank over a blank shows nothing: the next character tells
                continue
            wait_change(p, before, f"the effect of {ch!r}")
        if check:
            check(p)
    return step


def click(col, row, check=None):
    def step(p):
        before = looks(p)
        p.click(col, row)
        wait_change(p, before, f"the effect of a click at {col},{row}")
        if check:
            check(p)
    return step


def pasted(text, check=None):
    """A bracketed paste, as the terminal sends one."""
    def step(p):
        before = looks(p)
        p._tmux("set-buffer", "-b", "formdemo", text)
        p._tmux("paste-buffer", "-p", "-b", "formdemo")
        wait_change(p, before, "the effect of a paste")
        if check:
            check(p)
    return step


def has(text):
    return lambda rows: any(text in r for r in rows)


def lacks(text):
    return lambda rows: not any(text in r for r in rows)


def all_of(*checks):
    def check(p):
        for c in checks:
            c(p)
    return check


def saved_box(lines):
    def check(p):
        for line in lines:
            assert any("║ " + line in r for r in p.rows()), f"{line!r} not in\n{p.text()}"
    return check


CASES = [
    ("a record filled in, refusals on the way, saved and read back", [
        current("name"),
        typed("Jane Doe"),
        key("Tab", check=all_of(lambda p: shows(p, "name", "Jane Doe" + " " * 22),
                                lambda p: expect_rows("name drawn", p.attr_rows(X, 6, 30, 1),
                                                      [hx(FIELD, 30)]),
                                current("born"))),
        key("C-End"),
        # 2030 would be after today, the field's upper limit: 1930 it is, without a word.
        typed("01.01.30"),
        key("Tab", check=all_of(no_message, current("insure"))),
        key("p", check=lambda p: shows(p, "insure", "Private")),
        key("Tab", check=current("paid")),
        key("Space", check=lambda p: shows(p, "paid", "YES")),
        key("Tab", check=current("amount")),
        key("C-End"),
        typed("123456"),
        key("Tab", until=has("Enter a number"),
            check=all_of(message("Enter a number from 0.00 to 99999.99"), current("amount"))),
        key("C-End"),
        typed("123.5"),
        key("Tab", until=lacks("Enter a number"),
            check=all_of(lambda p: shows(p, "amount", "  123.50"), current("pin"))),
        typed("12a4", check=all_of(current("pin"), pin_masked("12a4"))),
        key("F10", until=has("This value is not accepted"),
            check=all_of(message("This value is not accepted"), current("pin"))),
        key("BSpace"),
        key("BSpace"),
        typed("34", check=pin_masked("1234")),
        key("F10", until=has("Record saved"),
            check=saved_box(["Name:          Jane Doe", "Date of birth: 01.01.30",
                             "Insurance:     Private", "Paid:          YES",
                             "Amount due:    123.50", "PIN:           set"])),
        lambda p: p.send("Enter"),
    ], 0),
    ("Esc asks; no goes on with the text kept, yes discards", [
        typed("X"),
        key("Escape", until=has(QUESTION)),
        key("n", until=lacks(QUESTION),
            check=all_of(lambda p: shows(p, "name", "X "), current("name"))),
        typed("Y", check=lambda p: shows(p, "name", "XY ")),
        key("Escape", until=has(QUESTION)),
        lambda p: p.send("y"),
    ], 2),
    ("a paste goes into the current field cut to its width", [
        pasted("0123456789" * 4, check=lambda p: shows(p, "name", "0123456789" * 3)),
        key("Tab", check=all_of(lambda p: shows(p, "born", "01.01.70"), current("born"))),
        key("BTab", check=current("name")),
        key("BTab", check=current("pin")),
        # Four of the eight characters went in, shown as the mask.
        pasted("98765432", check=all_of(pin_masked("9876"), current("pin"))),
        key("F10", until=has("Record saved"),
            check=saved_box(["Name:          " + "0123456789" * 3, "PIN:           set"])),
        lambda p: p.send("Enter"),
    ], 0),
    ("a click goes to the field clicked; labels and hints are no place to go", [
        click(X + 2, ROW["amount"], check=current("amount")),
        lambda p: (p.click(15, ROW["name"]), time.sleep(0.3), current("amount")(p)),
        click(X, ROW["paid"], check=current("paid")),
        key("F10", until=has("Record saved"),
            check=saved_box(["Name:", "Paid:          NO", "PIN:           not set"])),
        lambda p: p.send("Enter"),
    ], 0),
]


def run(name, steps, status):
    with tempfile.TemporaryDirectory() as empty:
        env = {"FORMS": BIN, "TERM": "tmux-256color"}
        with Pane(tty_checked(PROGRAM), width=80, height=25, env=env, cwd=empty) as p:
            p.wait_text("Patient record")
            p.wait_for(lambda rows: p.attr_rows(X, ROW["name"], 1, 1) == [hx(CURRENT)],
                       what="the first field highlighted")
            time.sleep(0.1)
            for step in steps:
                step(p)
            expect_exit_restored(p, status)


def main():
    return run_cases("formdemo", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
