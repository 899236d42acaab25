"""Exact PC colours in tmux: where the terminal takes direct colour, TEXTUI_PALETTE=vga (or
sixteen #RRGGBB values) sends menudemo's colours as 24-bit values, read back cell by cell as
tmux keeps them; elsewhere, without the variable, or with one that is no palette (said on
stderr once the terminal is given back), the same cells come in the terminal's sixteen."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import (Pane, build_dir, expect_exit_restored, expect_rows,  # noqa: E402
                          run_cases, skip, tty_checked)

BIN = os.path.join(build_dir(), "bin")
PROGRAM = os.path.join(BIN, "menudemo")

# The PC's sixteen, by PC colour number.
VGA = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
       "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]
# Each of them as the 256-colour palette's nearest (its cube, or its grey ramp for the greys).
VGA_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
# A palette of one's own (given in lower case, separated by spaces).
OWN = ["102030", "1133CC", "22AA44", "33BBBB", "C02010", "A020A0", "B06010", "C0C0C0",
       "606060", "6080FF", "60FF80", "80FFFF", "FF6060", "FF60FF", "FFFF60", "F8F8F8"]
FIFTEEN = ",".join("#" + c for c in VGA[:15])
BAD_DIGIT = ",".join("#" + c for c in VGA[:3] + ["00G0AA"] + VGA[4:])

# Rows 1-4, columns 1-22 with Records pulled down: the bar (white on blue, its hot-key letters
# light green on blue), its highlighted title (yellow on red), the pull-down's frame, its
# highlighted item (white on blue) and the next one (white on magenta, the letter light
# red), and the screen's background (black on cyan).
PICTURE = [
    "1F1F1F1F1F1F4E4E4E4E4E4E4E1F1F1F1F1A1E1E1E1E",
    "303030303030313131313E3E3E3E3E3E3E3131313130",
    "303030303030311F1F1F1F1F1F1F1F1F1F1F1F1F3130",
    "303030303030315F5C5F5F5F5F5F5F5F5F5F5F5F3130",
]
WIDTH = 22  # columns

# A description that says direct colour (RGB) without COLORTERM: compiled where a case asks.
RGB_TERM = "textui-rgb"
RGB_TERM_SOURCE = f"{RGB_TERM}|xterm-256color with direct colour,\n\tRGB, use=xterm-256color,\n"


def rgb_terminfo(folder):
    """A terminfo folder holding RGB_TERM; None where tic is missing."""
    tic = shutil.which("tic")
    if tic is None:
        return None
    src = os.path.join(folder, "rgb.src")
    with open(src, "w") as f:
        f.write(RGB_TERM_SOURCE)
    subprocess.run([tic, "-x", "-o", folder, src], check=True, capture_output=True)
    return folder


def palette_rows(pens, sent):
    """The pens as PC attributes, two hex digits a cell, each colour named by its place in
    sent (the values the case sends, 24-bit or 256-colour); "??" where a colour is none of
    them, ".." where tmux does not say."""
    def cell(pen):
        if pen is None:
            return ".."
        f, b = (sent.index(c) if c in sent else None for c in (pen.fg, pen.bg))
        return "??" if f is None or b is None or b > 7 else f"{b:X}{f:X}"

    return ["".join(cell(pen) for _, pen in row) for row in pens]


def kinds(pens):
    """The kinds of colour the pens tmux reported carry: "rgb", "256", "16", "default"."""
    def kind(c):
        return ("default" if c is None else "rgb" if isinstance(c, str)
                else "16" if c < 16 else "256")
    return {kind(c) for row in pens for _, pen in row if pen for c in (pen.fg, pen.bg)}


def message(value):
    """The line that says the value is no palette (a value over 40 bytes is cut)."""
    q = f'"{value}"' if len(value) <= 40 else f'"{value[:40]}"... ({len(value)} bytes)'
    return f"textui: TEXTUI_PALETTE={q} is neither vga nor sixteen #RRGGBB; ignored"


# name, environment, the values sent (None: the sixteen ANSI colours), what stderr says
CASES = [
    ("vga with COLORTERM=truecolor: the PC's 24-bit values",
     {"COLORTERM": "truecolor", "TEXTUI_PALETTE": "vga"}, VGA, None),
    ("vga with COLORTERM=24bit: the PC's 24-bit values",
     {"COLORTERM": "24bit", "TEXTUI_PALETTE": "vga"}, VGA, None),
    ("vga where the description says RGB: the PC's 24-bit values",
     {"TERM": RGB_TERM, "TEXTUI_PALETTE": "vga"}, VGA, None),
    ("sixteen #RRGGBB values: those values",
     {"COLORTERM": "truecolor", "TEXTUI_PALETTE": " ".join("#" + c.lower() for c in OWN)},
     OWN, None),
    ("vga in 256 colours without direct colour: the nearest of the 256",
     {"TEXTUI_PALETTE": "vga"}, VGA_256, None),
    ("vga in 8 colours without direct colour: the terminal's sixteen",
     {"TERM": "xterm", "TEXTUI_PALETTE": "vga"}, None, None),
    ("COLORTERM=truecolor without TEXTUI_PALETTE: the terminal's sixteen",
     {"COLORTERM": "truecolor"}, None, None),
    ("fifteen values: said after the terminal is given back, the terminal's sixteen",
     {"COLORTERM": "truecolor", "TEXTUI_PALETTE": FIFTEEN}, None, FIFTEEN),
    ("a bad digit, no alternate screen: said after the terminal is given back, the sixteen",
     {"COLORTERM": "truecolor", "TEXTUI_PALETTE": BAD_DIGIT, "TEXTUI_ALTSCREEN": "0"},
     None, BAD_DIGIT),
]


def check_screen(p, sent):
    p.wait_text("LOGOUT")
    p.send("Enter")  # Records pulled down, its first item highlighted
    p.wait_text("SUppliers")
    pens = p.pens()
    got = (p.attr_rows(1, 1, WIDTH, len(PICTURE)) if sent is None else
           [r[:2 * WIDTH] for r in palette_rows(pens[:len(PICTURE)], sent)])
    expect_rows("the colours", got, PICTURE)
    # Every cell of the screen in the one kind the case sends: none left in another.
    want = {"16", "default"} if sent is None else {"rgb" if isinstance(sent[0], str) else "256"}
    assert kinds(pens) <= want, f"colours of kinds {kinds(pens)}, expected {want}"


def run(name, env, sent, said):
    with tempfile.TemporaryDirectory() as folder:
        env = {"FORMS": BIN, **env}
        if env.get("TERM") == RGB_TERM:
            if rgb_terminfo(folder) is None:
                return skip("no tic to compile a description with RGB")
            env["TERMINFO"] = folder
        # COLORTERM as the case says, not as the test's own terminal has it.
        command = "env -u COLORTERM " + PROGRAM if "COLORTERM" not in env else PROGRAM
        with Pane(tty_checked(command), 80, 25, env=env) as p:
            check_screen(p, sent)
            assert "textui:" not in p.text(), "a message while the UI is up"
            p.send("Escape")
            p.wait_for(lambda r: "SUppliers" not in "".join(r), what="the pull-down closed")
            p.send("Escape")
            expect_exit_restored(p, 0)
            shown = "".join(p.rows())  # wrapped lines run on across the padded rows
            if said is None:
                assert "textui:" not in shown, shown.strip()
            else:
                assert shown.count(message(said)) == 1, "not one message:\n" + p.text()


def main():
    return run_cases("palette", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
