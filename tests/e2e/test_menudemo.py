"""menudemo end to end in tmux: the menu bar, its pull-downs, the form "pulldown" that reports
each choice, the help boxes, and the end, as a user drives it. The form is found the way the
README runs the program: FORMS names the build's bin folder."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import (Pane, build_dir, expect_exit_restored, expect_rows,  # noqa: E402
                          run_cases, tty_checked)

BIN = os.path.join(build_dir(), "bin")
PROGRAM = os.path.join(BIN, "menudemo")
QUIET = 0.3  # how long an input that must change nothing is given to show an effect

BAR, TITLE, SELECTED, BAR_HOT = 0x1F, 0x1E, 0x4E, 0x1A
ITEM, CURRENT, DISABLED, ITEM_HOT = 0x5F, 0x1F, 0x57, 0x5C
HELP_FRAME, HELP_TEXT = 0x79, 0x71

# Bar titles as shown, with their columns on an 80-column screen and hot-key letters.
TITLES = [("Records", 7, "R"), ("Finance", 18, "F"), ("Load/Store", 29, "L"),
          ("Invoices", 43, "I"), ("Statistics", 55, "S"), ("LOGOUT", 69, "O")]
# Pull-downs: frame column, width, items as shown.
PULLDOWNS = {
    "Records": (7, 15, ["Patient", "Staff", "Doctors", "SUppliers", "Appointment", "Invoice"]),
    "Finance": (18, 15, ["Credits", "Debits", "Insurances", "Unpaid"]),
    "Data Load": (29, 23, ["Remote data load", "Send data to remote"]),
    "Invoices": (43, 16, ["New", "Browse all", "Find", "Delete", "Print"]),
    "Statistics": (55, 18, ["Patient", "Staff", "Invoices", "Appointments"]),
}
SORRY = "Sorry, no help defined currently"


def hx(attr, n=1):
    return f"{attr:02X}" * n


# --- what the screen shows
def bar_text():
    row = [" "] * 80
    for text, col, _ in TITLES:
        row[col - 1:col - 1 + len(text)] = text
    return "".join(row)


def bar_title_attrs(current):
    """The titles' colours: the current one highlighted, the others with their letter marked."""
    out = []
    for i, (text, _, letter) in enumerate(TITLES, start=1):
        if i == current:
            out.append(hx(SELECTED, len(text)))
        else:
            k = text.index(letter)
            out.append(hx(TITLE, k) + hx(BAR_HOT) + hx(TITLE, len(text) - k - 1))
    return out


def check_bar(current):
    def check(p):
        expect_rows("menu bar", p.rows()[:1], [bar_text()])
        expect_rows("bar colours", [p.attr_rows(col, 1, len(t), 1)[0] for t, col, _ in TITLES],
                    bar_title_attrs(current))
        want = ["1"] * 80
        _, col, _ = TITLES[current - 1]
        want[col - 1:col - 1 + len(TITLES[current - 1][0])] = "4" * len(TITLES[current - 1][0])
        expect_rows("bar background", p.background_rows(1, 1, 80, 1), ["".join(want)])
    return check


def form_values(p):
    """The fields menu, option and message of the form (at column 33 of rows 12 to 14)."""
    return [p.text_rows(33, 12, 2, 1)[0].strip(), p.text_rows(33, 13, 2, 1)[0].strip(),
            p.text_rows(33, 14, 30, 1)[0].rstrip()]


def check_form(menu, option, message):
    return lambda p: expect_rows("form", form_values(p), [str(menu), str(option), message])


def check_pulldown(title, current, disabled=()):
    """The pull-down hangs at row 2 under its title, the current item highlighted."""
    col, width, items = PULLDOWNS[title]

    def check(p):
        off = (width - len(title)) // 2
        top = "╔" + "═" * (off - 3) + "╡ " + title + " ╞" + "═" * (width - off - len(title) - 3) + "╗"
        want = [top] + ["║ " + it.ljust(width - 3) + "║" for it in items] + ["╚" + "═" * (width - 2) + "╝"]
        expect_rows(f"pull-down {title}", p.text_rows(col, 2, width, len(items) + 2), want)
        bgs = []
        for i in range(1, len(items) + 1):
            bgs.append("1" * (width - 2) if i == current else "5" * (width - 2))
        expect_rows(f"pull-down {title} item backgrounds",
                    p.background_rows(col + 1, 3, width - 2, len(items)), bgs)
        for i in disabled:
            text = items[i - 1]
            expect_rows(f"disabled item {text}", p.attr_rows(col + 2, 2 + i, len(text), 1),
                        [hx(DISABLED, len(text))])
        text = items[current - 1]
        expect_rows("highlighted item", p.attr_rows(col + 2, 2 + current, len(text), 1),
                    [hx(CURRENT, len(text))])
    return check


def check_no_pulldown(title):
    col, width, items = PULLDOWNS[title]

    def check(p):
        for r in p.rows():
            if any(it in r[col - 1:col - 1 + width] for it in items):
                raise AssertionError(f"{title} still open:\n" + p.text())
    return check


def check_help(title, style, x, detail):
    """A help box of 36 x 4 at column x, row 20."""
    h, v, corners, brackets = (("─", "│", "┌┐└┘", "┤├") if style == "single" else
                               ("═", "║", "╔╗╚╝", "╡╞"))
    top = corners[0] + h * 13 + brackets[0] + " " + title.ljust(4) + " " + brackets[1] + h * 13 + corners[1]
    want = [top, v + " " + SORRY + " " + v, v + " " + detail.ljust(32) + " " + v,
            corners[2] + h * 34 + corners[3]]

    def check(p):
        expect_rows("help box", p.text_rows(x, 20, 36, 4), want)
        expect_rows("help text colours", [p.attr_rows(x + 2, 21, 32, 1)[0]], [hx(HELP_TEXT, 32)])
        expect_rows("help frame colours", p.attr_rows(x, 23, 36, 1), [hx(HELP_FRAME, 36)])
    return check


# --- steps: each sends one key (or click) and waits until the screen shows its effect
def screen(p):
    return p.rows(), p.attr_rows()


def acts(send, what, check=None):
    """A step: send(p) acts, then the screen must change (the rest of that frame is let in)."""
    def step(p):
        before = screen(p)
        send(p)
        p.wait_for(lambda _: screen(p) != before, what=f"the effect of {what}")
        time.sleep(0.05)
        if check:
            check(p)
    return step


def changes_nothing(send, what):
    """A step: send(p) acts, and the screen must stay as it was, characters and colours."""
    def step(p):
        before = screen(p)
        send(p)
        time.sleep(QUIET)
        got = screen(p)
        expect_rows(f"screen after {what}", got[0], before[0])
        expect_rows(f"colours after {what}", got[1], before[1])
    return step


def key(k, until=None, check=None):
    if until is None:
        return acts(lambda p: p.send(k), k, check)

    def step(p):
        p.send(k)
        p.wait_for(until, what=f"the effect of {k}")
        if check:
            check(p)
    return step


def click(col, row, button="left", check=None):
    return acts(lambda p: p.click(col, row, button), f"a {button} click at {col},{row}", check)


def inert(k):
    """A key that must change nothing on the screen."""
    return changes_nothing(lambda p: p.send(k), k)


def bell_rung(p):
    return p._tmux("display-message", "-p", "#{window_bell_flag}").strip() == "1"


def beeps_only(k):
    """A key that only sounds the error beep (the terminal's bell) and changes nothing."""
    def step(p):
        assert not bell_rung(p), "the bell rang before " + k
        before = screen(p)
        p.send(k)
        deadline = time.monotonic() + 10
        while not bell_rung(p):
            if time.monotonic() > deadline:
                raise AssertionError(f"no bell after {k}; screen:\n" + p.text())
            time.sleep(0.02)
        time.sleep(QUIET)
        got = screen(p)
        expect_rows(f"screen after {k}", got[0], before[0])
        expect_rows(f"colours after {k}", got[1], before[1])
    return step


class Restores:
    """A help box: F1 shows it; Enter takes it down and the screen is exactly as before."""

    def __init__(self, check):
        self.check = check

    def steps(self, open_key="F1"):
        saved = {}

        def show(p):
            saved["screen"] = screen(p)
            key(open_key, until=lambda r: SORRY in "".join(r), check=self.check)(p)

        def close(p):
            key("Enter", until=lambda r: SORRY not in "".join(r))(p)
            time.sleep(0.05)
            got = screen(p)
            expect_rows("screen after the help box", got[0], saved["screen"][0])
            expect_rows("colours after the help box", got[1], saved["screen"][1])
        return [show, close]


def has_text(needle):
    return lambda rows: any(needle in r for r in rows)


def form_shows(menu, option, message):
    return lambda rows: (rows[11][32:34].strip(), rows[12][32:34].strip(),
                         rows[13][32:62].rstrip()) == (str(menu), str(option), message)


NO_SUB = "No sub-menu available"


def ends_with_screen_as_before(p):
    """Esc on the bar: the program ends and its last picture is the screen it started from
    (blank), with no trace of the bar or the form; seen on the normal screen, where the
    picture stays after the end."""
    p.send("Escape")
    p.wait_text("EXIT-STATUS")
    rows = p.all_text().split("\n")  # with the rows the shell's output scrolled away
    last = next(i for i, r in enumerate(rows) if "TTY-RESTORED" in r)
    expect_rows("screen at the end", [r.rstrip() for r in rows[:last]], [""] * last)


CASES = [
    # name, (width, height), form found, steps, exit status
    ("bar, pull-downs, choices, help and the end", (80, 25), True, [
        check_bar(1),
        check_form(0, 0, ""),
        key("Right", check=check_bar(2)),
        key("Enter", until=has_text("Credits"), check=check_pulldown("Finance", 1)),
        beeps_only("F1"),
        key("Right", until=has_text("Remote data load"),
            check=lambda p: (check_pulldown("Data Load", 1)(p), check_no_pulldown("Finance")(p))),
        key("Right", until=has_text("Browse all"),
            check=lambda p: (check_pulldown("Invoices", 1, disabled=[4])(p),
                             check_no_pulldown("Data Load")(p), check_bar(4)(p))),
        key("Down", check=check_pulldown("Invoices", 2, disabled=[4])),
        key("Down", check=check_pulldown("Invoices", 3, disabled=[4])),
        key("Down", check=check_pulldown("Invoices", 5, disabled=[4])),
        key("Up", check=check_pulldown("Invoices", 3, disabled=[4])),
        key("Up", check=check_pulldown("Invoices", 2, disabled=[4])),
        key("Enter", until=form_shows(4, 2, ""),
            check=check_pulldown("Invoices", 2, disabled=[4])),
        key("Down", check=check_pulldown("Invoices", 3, disabled=[4])),
        *Restores(check_help("Help", "single", 25, "for option 3.")).steps(),
        inert("PPage"),
        inert("F2"),
        inert("C-c"),
        key("Escape", until=lambda r: "Browse all" not in "".join(r), check=check_bar(4)),
        key("o", until=form_shows(6, 0, NO_SUB), check=check_bar(6)),
        key("Left", check=check_bar(5)),
        key("Left", check=check_bar(4)),
        key("Left", check=check_bar(3)),
        key("Left", check=check_bar(2)),
        key("Left", check=check_bar(1)),
        *Restores(check_help("HELP", "double", 23, "for option RRecords.")).steps(),
        key("Enter", until=has_text("Appointment"), check=check_pulldown("Records", 1)),
        key("u", until=form_shows(1, 4, ""), check=check_pulldown("Records", 4)),
        key("Escape", until=lambda r: "Appointment" not in "".join(r), check=check_bar(1)),
        lambda p: p.send("Escape"),
    ], 0),
    ("80 x 24: the item help box fits above the bottom line", (80, 24), True, [
        check_bar(1),
        key("Left", check=check_bar(6)),
        key("Left", check=check_bar(5)),
        key("Left", check=check_bar(4)),
        key("Down", until=has_text("Browse all"), check=check_pulldown("Invoices", 1, [4])),
        key("Down", check=check_pulldown("Invoices", 2, [4])),
        key("Down", check=check_pulldown("Invoices", 3, [4])),
        *Restores(check_help("Help", "single", 25, "for option 3.")).steps(),
        key("Enter", until=form_shows(4, 3, "")),
        key("Escape", until=lambda r: "Browse all" not in "".join(r)),
        lambda p: p.send("Escape"),
    ], 0),
    ("form file missing: the bar still works, exit status 1", (80, 25), False, [
        check_bar(1),
        lambda p: expect_rows("no form", [str(any("Menu:" in r for r in p.rows()))], ["False"]),
        key("Enter", until=has_text("Appointment"), check=check_pulldown("Records", 1)),
        key("d", check=check_pulldown("Records", 3)),
        key("Escape", until=lambda r: "Appointment" not in "".join(r)),
        lambda p: p.send("Escape"),
    ], 1),
    ("mouse: a title opens its pull-down, an item is chosen, a right click closes", (80, 25),
     True, [
        click(45, 1, check=check_pulldown("Invoices", 1, [4])),
        click(47, 7, check=lambda p: (check_form(4, 5, "")(p),
                                      check_pulldown("Invoices", 5, [4])(p))),
        click(47, 4, "right", check=lambda p: (check_no_pulldown("Invoices")(p), check_bar(4)(p))),
        click(71, 1, check=lambda p: (check_form(6, 0, NO_SUB)(p), check_bar(6)(p))),
        lambda p: p.send("Escape"),
    ], 0),
    ("Enter on LOGOUT; Esc on the bar ends with the screen as it was", (80, 25), True, [
        key("Left", check=check_bar(6)),
        key("Enter", until=form_shows(6, 0, NO_SUB), check=check_bar(6)),
        key("Left", check=check_bar(5)),
        key("Left", check=check_bar(4)),
        key("Enter", until=has_text("Browse all")),
        key("Down", check=check_pulldown("Invoices", 2, [4])),
        key("Enter", until=form_shows(4, 2, "")),
        key("Escape", until=lambda r: "Browse all" not in "".join(r)),
        ends_with_screen_as_before,
    ], 0, {"TEXTUI_ALTSCREEN": "0"}),
]


def run(name, size, form_found, steps, status, extra_env=None):
    width, height = size
    with tempfile.TemporaryDirectory() as empty:
        # tmux's own terminal type: without "bce" every blank is sent as a cell, so the
        # colours of trailing blanks can be read back too.
        env = {"FORMS": BIN if form_found else empty, "TERM": "tmux-256color",
               **(extra_env or {})}
        # Started elsewhere than its bin folder, so only FORMS can lead to the form.
        with Pane(tty_checked(PROGRAM), width=width, height=height, env=env, cwd=empty) as p:
            p.wait_text("LOGOUT")
            if form_found:
                p.wait_text("Menu:")
            time.sleep(0.1)
            for step in steps:
                step(p)
            expect_exit_restored(p, status)


def main():
    return run_cases("menudemo", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
