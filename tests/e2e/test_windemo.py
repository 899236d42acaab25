"""windemo end to end in tmux: the two windows, the line-count dialogue, the quit
confirmation and the closing key waits, as a user drives it."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import (Pane, build_dir, expect_exit_restored, expect_rows,  # noqa: E402
                          run_cases, tty_checked)

PROGRAM = os.path.join(build_dir(), "bin", "windemo")
QUIET = 0.3  # how long an input that must change nothing is given to show an effect

FRAME_I, TEXT_I, TITLE_I = 0x1E, 0x1F, 0x13  # control window
FRAME_II, TEXT_II = 0x71, 0x7A               # display window
BOX_FRAME, BOX_TEXT = 0x74, 0x70             # quit confirmation
PROMPT = "Lines to display? "
END = "---End of display---"
QUIT = "Are you sure you want to quit?"


def control(p):
    """The control window's interior: 28 x 13 from column 6, row 4."""
    return [r.rstrip() for r in p.text_rows(6, 4, 28, 13)]


def display(p):
    """The display window's interior: 23 x 18 from column 43, row 3."""
    return [r.rstrip() for r in p.text_rows(43, 3, 23, 18)]


def lines(first, last):
    return [f"Window 2, Line #{n}" for n in range(first, last + 1)]


def prompts(p):
    return sum(1 for r in control(p) if r.startswith(PROMPT))


# --- steps: each sends one key and waits until the screen shows its effect
def key(k, until=None, check=None):
    def step(p):
        before = p.rows()
        p.send(k)
        if until is None:
            p.wait_change(before, what=f"the effect of {k}")
        else:
            p.wait_for(until, what=f"the effect of {k}")
        if check:
            check(p)
    step.name = k
    return step


def click(col, row, button, until=None):
    def step(p):
        before = p.rows()
        p.click(col, row, button)
        if until is None:
            p.wait_change(before, what=f"the effect of a {button} click")
        else:
            p.wait_for(until, what=f"the effect of a {button} click")
    step.name = f"{button} click at {col},{row}"
    return step


def answer(text, until, check=None):
    """Ctrl-End clears the default "10" (overwrite mode), then the digits, then Enter."""
    steps = [key("C-End")]
    for ch in text:
        steps.append(key(ch))
    steps.append(key("Enter", until=until, check=check))
    return steps


def end_markers(n):
    return lambda rows: sum(1 for r in rows[2:20] if END in r[42:65]) == n


# --- checks
def frames(p):
    top_i = "╔" + "═" * 8 + "╡ Window I ╞" + "═" * 8 + "╗"
    expect_rows("control window frame", p.text_rows(5, 3, 30, 1), [top_i])
    expect_rows("control frame colours", p.attr_rows(5, 3, 30, 1),
                [f"{FRAME_I:02X}" * 11 + f"{TITLE_I:02X}" * 8 + f"{FRAME_I:02X}" * 11])
    expect_rows("control window sides", [r[0] + r[-1] for r in p.text_rows(5, 4, 30, 13)],
                ["║║"] * 13)
    expect_rows("control window bottom", p.text_rows(5, 17, 30, 1), ["╚" + "═" * 28 + "╝"])
    expect_rows("control interior background", p.background_rows(6, 4, 28, 13),
                [f"{TEXT_I >> 4:X}" * 28] * 13)
    expect_rows("display window top", p.text_rows(42, 2, 25, 1), ["╔" + "═" * 23 + "╗"])
    expect_rows("display window bottom", p.text_rows(42, 21, 25, 1), ["╚" + "═" * 23 + "╝"])
    expect_rows("display window sides", [r[0] + r[-1] for r in p.text_rows(42, 3, 25, 18)],
                ["║║"] * 18)
    expect_rows("display frame colours", p.attr_rows(42, 2, 25, 1), [f"{FRAME_II:02X}" * 25])
    expect_rows("display interior background", p.background_rows(43, 3, 23, 18),
                [f"{TEXT_II >> 4:X}" * 23] * 18)


def default_prompt(p):
    expect_rows("control window", control(p)[:3], ["       Control Window", "", PROMPT + "10"])
    expect_rows("prompt and answer colours", p.attr_rows(6, 6, 20, 1), [f"{TEXT_I:02X}" * 20])


def shows_box(p):
    expect_rows("confirmation box", p.text_rows(20, 20, 34, 3),
                ["╔" + "═" * 32 + "╗", "║ " + QUIT + " ║", "╚" + "═" * 32 + "╝"])
    expect_rows("confirmation colours", p.attr_rows(20, 20, 34, 3),
                [f"{BOX_FRAME:02X}" * 34,
                 f"{BOX_FRAME:02X}" + f"{BOX_TEXT:02X}" * 32 + f"{BOX_FRAME:02X}",
                 f"{BOX_FRAME:02X}" * 34])


def closing_prompt(p):
    rows = control(p)
    assert "Press return to clear the" in rows and "windows" in rows, "\n".join(rows)


def gone(x, y, w, h, what):
    def check(rows):
        return all(r[x - 1:x - 1 + w].strip() == "" for r in rows[y - 1:y - 1 + h])
    check.what = what
    return check


def closing(first, second, third):
    """The three closing key waits: the control window goes, then the display window, then
    the program ends."""
    return [
        key(first, until=gone(5, 3, 30, 15, "control window")),
        key(second, until=gone(42, 2, 25, 20, "display window")),
        lambda p: p.send(third),
    ]


class Remember:
    """Keeps a picture of a rectangle to compare with later."""

    def __init__(self, x, y, w, h):
        self.rect = (x, y, w, h)
        self.text = self.attrs = None

    def take(self, p):
        self.text, self.attrs = p.text_rows(*self.rect), p.attr_rows(*self.rect)

    def same(self, p):
        expect_rows("screen under the box", p.text_rows(*self.rect), self.text)
        expect_rows("colours under the box", p.attr_rows(*self.rect), self.attrs)


under_box = Remember(20, 20, 34, 3)
display_before_quit = Remember(43, 3, 23, 18)


def oooh(p):
    rows = control(p)
    i = rows.index("Oooh! You pressed ESCape on")
    expect_rows("after the quit", rows[i - 1:i + 5],
                ["", "Oooh! You pressed ESCape on", "me!", "", "Press return to clear the",
                 "windows"])


CASES = [
    # name, (width, height), steps, exit status
    ("frames, default answer, 3, then 0 ends the dialogue", (80, 25), [
        lambda p: (frames(p), default_prompt(p)),
        key("Enter", until=end_markers(1),
            check=lambda p: (expect_rows("display", display(p)[:12], lines(1, 10) + [END, ""]),
                             expect_rows("line colours", p.attr_rows(43, 3, 16, 1),
                                         [f"{TEXT_II:02X}" * 16]))),
        *answer("3", until=end_markers(2),
                check=lambda p: expect_rows("display", display(p)[11:16],
                                            lines(1, 3) + [END, ""])),
        *answer("0", until=lambda r: "windows" in "".join(x[5:33] for x in r),
                check=lambda p: (closing_prompt(p),
                                 expect_rows("display", display(p)[15:17], [END, ""]),
                                 frames(p))),
        *closing("Enter", "Enter", "a"),
    ], ord("a")),
    ("-5 and 40000 go on, 65536 ends; an extended key's first character is 0", (80, 25), [
        *answer("-5", until=end_markers(1),
                check=lambda p: (expect_rows("display", display(p)[:2], [END, ""]),
                                 expect_rows("prompts", [str(prompts(p))], ["2"]))),
        *answer("40000", until=end_markers(2),
                check=lambda p: expect_rows("prompts", [str(prompts(p))], ["3"])),
        *answer("65536", until=end_markers(3),
                check=lambda p: (closing_prompt(p),
                                 expect_rows("display", display(p)[:4], [END] * 3 + [""]))),
        *closing("Enter", "Enter", "F1"),
    ], 0),
    ("an answer without digits counts 0", (80, 25), [
        *answer("x7", until=end_markers(1),
                check=lambda p: (closing_prompt(p),
                                 expect_rows("display", display(p)[:2], [END, ""]))),
        *closing("Enter", "Enter", "Enter"),
    ], 13),
    ("an empty answer ends the dialogue", (80, 25), [
        *answer("", until=end_markers(1), check=closing_prompt),
        *closing("Enter", "Enter", "Enter"),
    ], 13),
    ("30 lines scroll inside the display window (80 x 24)", (80, 24), [
        *answer("30", until=lambda r: "Line #30" in r[17][42:65],
                check=lambda p: (expect_rows("display", display(p),
                                             lines(15, 30) + [END, ""]),
                                 frames(p))),
        *answer("0", until=end_markers(2)),
        *closing("Enter", "F1", "x"),
    ], 0x3B),
    ("Esc then n prints the default lines; Esc then y quits", (80, 25), [
        lambda p: under_box.take(p),
        key("Escape", until=lambda r: QUIT in r[20], check=shows_box),
        key("n", until=end_markers(1),
            check=lambda p: expect_rows("display", display(p)[:12], lines(1, 10) + [END, ""])),
        lambda p: (display_before_quit.take(p), under_box.take(p)),
        key("Escape", until=lambda r: QUIT in r[20], check=shows_box),
        key("y", until=lambda r: QUIT not in r[20] and any("Oooh" in x for x in r),
            check=lambda p: (oooh(p), under_box.same(p), display_before_quit.same(p))),
        *closing("Enter", "Enter", "Enter"),
    ], 13),
    ("right click answers no, left click yes; clicks do not close the windows", (80, 25), [
        key("Escape", until=lambda r: QUIT in r[20]),
        click(10, 5, "right", until=end_markers(1)),
        key("Escape", until=lambda r: QUIT in r[20]),
        click(70, 23, "left", until=lambda r: any("Oooh" in x for x in r)),
        lambda p: (p.click(10, 10, "left"), time.sleep(QUIET),
                   expect_rows("control window after a click", p.text_rows(5, 3, 30, 1),
                               ["╔" + "═" * 8 + "╡ Window I ╞" + "═" * 8 + "╗"])),
        *closing("Enter", "Enter", "b"),
    ], ord("b")),
    ("too small a screen for the display window and the box (60 x 18)", (60, 18), [
        key("Enter", until=lambda r: sum(PROMPT in x for x in r) == 2),
        key("Escape", until=lambda r: "Confirm (Y,N)?" in r[1],
            check=lambda p: expect_rows("fallback box", p.text_rows(1, 1, 18, 3),
                                        ["╔" + "═" * 16 + "╗", "║ Confirm (Y,N)? ║",
                                         "╚" + "═" * 16 + "╝"])),
        key("y", until=lambda r: any("Oooh" in x for x in r)),
        *closing("Enter", "Enter", "z"),
    ], ord("z")),
]


def run(name, size, steps, status):
    width, height = size
    with Pane(tty_checked(PROGRAM), width=width, height=height) as p:
        p.wait_text(PROMPT + "10")
        for step in steps:
            step(p)
        expect_exit_restored(p, status)


def main():
    return run_cases("windemo", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
