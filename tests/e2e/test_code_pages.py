"""Code pages end to end in tmux: a Polish name typed and pasted into formdemo under 852 and
read back, the same name under 437 refused with the bell for what 437 lacks, a Cyrillic name
under 866, and the frames of menudemo and windemo under 850: the nearest glyphs, no letters."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_harness import PtyProgram  # noqa: E402
from tmux_harness import (Pane, build_dir, expect_exit_restored, expect_rows,  # noqa: E402
                          run_cases, skip, tty_checked)

BIN = os.path.join(build_dir(), "bin")
NAME_X, NAME_Y, NAME_W = 30, 6, 30  # formdemo's name field
CURRENT = "61"                      # its highlight


def bell(p):
    return p._tmux("display", "-p", "#{window_bell_flag}").strip() == "1"


def name(p):
    return p.text_rows(NAME_X, NAME_Y, NAME_W, 1)[0].rstrip()


def formdemo(page, steps, read_back):
    """formdemo under TEXTUI_CODEPAGE=page (None: 437 by default): steps(p), then F10 and the
    record read back shows read_back as the name."""
    with tempfile.TemporaryDirectory() as empty:
        env = {"FORMS": BIN, "TERM": "tmux-256color"}
        if page:
            env["TEXTUI_CODEPAGE"] = page
        with Pane(tty_checked(os.path.join(BIN, "formdemo")), env=env, cwd=empty) as p:
            p.wait_text("Patient record")
            p.wait_for(lambda _: p.attr_rows(NAME_X, NAME_Y, 1, 1) == [CURRENT],
                       what="the name field highlighted")
            steps(p)
            p.send("F10")
            p.wait_text("Record saved")
            line = "Name:          " + read_back
            assert any("║ " + line + " " in r for r in p.rows()), f"{line!r} not in\n{p.text()}"
            p.send("Enter")
            expect_exit_restored(p, 0)


def typed(p, text):
    for ch in text:
        before = name(p)
        p.send_literal(ch)
        p.wait_for(lambda _: name(p) != before, what=f"{ch!r} in the name")


def pasted(p, text):
    before = name(p)
    p._tmux("set-buffer", "-b", "codepage", text)
    p._tmux("paste-buffer", "-p", "-b", "codepage")
    p.wait_for(lambda _: name(p) != before, what="the paste in the name")


def polish_852():
    def steps(p):
        typed(p, "Łódź")
        pasted(p, " Zażółć gęślą jaźń")
        assert name(p) == "Łódź Zażółć gęślą jaźń", name(p)
        assert not bell(p), "the page has every letter: no bell"
    formdemo("852", steps, "Łódź Zażółć gęślą jaźń")


def polish_437():
    def steps(p):
        p.send_literal("Łódź")
        p.wait_for(lambda _: name(p) == "ód", what="what 437 has of the name")
        p.wait_for(lambda _: bell(p), what="the bell for what 437 lacks")
        time.sleep(0.2)
        assert name(p) == "ód", name(p)
        pasted(p, " Zażółć gęślą jaźń")
        assert name(p) == "ód Zaó gl ja", name(p)
    formdemo(None, steps, "ód Zaó gl ja")


def cyrillic_866():
    def steps(p):
        typed(p, "Иванов")
        pasted(p, " Пётр Сергеевич")
        assert not bell(p), "866 has every letter: no bell"
    formdemo("866", steps, "Иванов Пётр Сергеевич")


# 850 has no mixed single/double lines; a titled double frame takes the double ones.
MIXED = "╡╞╢╟╤╧╥╨╪╫╒╓╕╖╘╙╛╜"
NEAREST_850 = str.maketrans({"╡": "╣", "╞": "╠", "╢": "╣", "╟": "╠", "╤": "╦", "╧": "╩",
                             "╥": "╦", "╨": "╩", "╪": "╬", "╫": "╬", "╒": "╔", "╓": "╔",
                             "╕": "╗", "╖": "╗", "╘": "╚", "╙": "╚", "╛": "╝", "╜": "╝"})


def first_screen(program, page, wait):
    env = {"FORMS": BIN, "TERM": "tmux-256color"}
    if page:
        env["TEXTUI_CODEPAGE"] = page
    with Pane(tty_checked(os.path.join(BIN, program)), env=env) as p:
        p.wait_text(wait)
        time.sleep(0.2)
        rows = p.rows()
        p.send("Escape")
        return rows


def frames_850(program, wait):
    def check():
        under_437 = first_screen(program, None, wait)
        under_850 = first_screen(program, "850", wait)
        expect_rows(f"{program} under 850", under_850,
                    [r.translate(NEAREST_850) for r in under_437])
        assert any(c in "".join(under_437) for c in MIXED), "a mixed glyph under 437"
    return check


def keyprobe_852():
    with Pane(tty_checked(os.path.join(BIN, "keyprobe")), env={"TEXTUI_CODEPAGE": "852"}) as p:
        p.wait_text("keyprobe: 80x25 screen, code page 852; press keys")
        p.send_literal("Ł€")
        p.wait_text("#2 key 0xE200 Not-In-Page (a character code page 852 lacks)")
        assert any("#1 key 0x009D 'Ł'" in r for r in p.rows()), p.text()
        p.send("C-x", "C-x")
        expect_exit_restored(p, 0)


def latin2_terminal():
    """Under a Latin-2 locale (made with localedef), 852's letters go out and come in as the
    terminal's Latin-2 bytes, the frame through the line set."""
    with tempfile.TemporaryDirectory() as tmp:
        made = subprocess.run(["localedef", "-i", "pl_PL", "-f", "ISO-8859-2",
                               os.path.join(tmp, "pl_PL.ISO-8859-2")], capture_output=True)
        locale_dir = os.path.join(tmp, "pl_PL.ISO-8859-2")
        if made.returncode not in (0, 1) or not os.path.isdir(locale_dir):
            skip("no Latin-2 locale: localedef -i pl_PL -f ISO-8859-2 failed: "
                 + made.stderr.decode(errors="replace").strip())
            return
        env = {"LOCPATH": tmp, "LANG": "pl_PL.ISO-8859-2", "LC_ALL": "pl_PL.ISO-8859-2",
               "TEXTUI_CODEPAGE": "852", "FORMS": BIN}
        with PtyProgram([os.path.join(BIN, "formdemo")], env=env) as p:
            start = p.wait_output(b"Patient record")
            p.write("Łódź".encode("iso-8859-2"))
            p.wait_output("Łódź".encode("iso-8859-2"), start)
            p.write(b"\x1b[21~")  # F10
            p.wait_output(b"Record saved")
            assert "Łódź".encode("iso-8859-2") in p.output()[start:]
            assert b"\xe2\x95" not in p.output(), "no UTF-8 box drawing on a Latin-2 terminal"
            assert b"\x0e" in p.output() or b"\x1b(0" in p.output(), "frames by the line set"
            p.write(b"\r")
            assert p.wait() == 0, p.stderr()


CASES = [
    ("852: Łódź typed and Zażółć gęślą jaźń pasted into formdemo, read back", polish_852),
    ("437: the same name keeps what 437 has, with the bell", polish_437),
    ("866: a Cyrillic name typed and pasted, read back", cyrillic_866),
    ("850: menudemo's frames show the nearest glyphs, no letters",
     frames_850("menudemo", "Menu demonstration")),
    ("850: windemo's frames show the nearest glyphs, no letters",
     frames_850("windemo", "Lines to display?")),
    ("852: keyprobe shows a letter of the page as itself, and one it lacks", keyprobe_852),
    ("852 on a Latin-2 terminal: the letters as the locale's own bytes", latin2_terminal),
]


def run(name, check):
    check()


def main():
    return run_cases("code pages", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
