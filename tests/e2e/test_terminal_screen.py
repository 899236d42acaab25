"""The terminal device in tmux: the screen as the terminal shows it (CP437 glyphs, PC
colours), its size, and repainting after resizes and Ctrl-L."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "keyprobe")

CP437_LOW = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CP437 = CP437_LOW + "".join(chr(c) for c in range(0x20, 0x7F)) + "⌂" + \
    bytes(range(0x80, 0x100)).decode("cp437")
def compare(what, got, want):
    if got != want:
        raise AssertionError(f"{what} differs\ngot:\n" + "\n".join(f"  |{r}|" for r in got) +
                             "\nwant:\n" + "\n".join(f"  |{r}|" for r in want))


def test_all_characters_and_colours():
    chart(16)
    chart(8)


def chart(colours):
    """On 8 colours (TERM=xterm) bright foregrounds are bold, and the picture is the same."""
    env = {"TERM": "xterm"} if colours == 8 else {}
    with Pane(PROBE + " --chart", 80, 25, env=env) as p:
        p.wait_text("keyprobe")
        rows = p.rows()
        got = [r[:16].replace("\xa0", " ") for r in rows[:16]]
        want = [CP437[16 * r:16 * r + 16].replace("\xa0", " ") for r in range(16)]
        compare("the 256 characters", got, want)
        esc = p.cells()
        got = ["".join(f"{a:02X}" for _, a in esc[r][19:35])
               for r in range(8)]
        want = ["".join(f"{bg << 4 | fg:02X}" for fg in range(16)) for bg in range(8)]
        compare(f"the 16 x 8 colours on {colours} colours", got, want)
        bolds = sum(r.count("\x1b[1m") for r in p.rows_with_escapes()[:8])
        assert (bolds > 0) == (colours == 8), f"{bolds} bold runs on {colours} colours"
        text = ["".join(c for c, _ in esc[r][19:35]) for r in range(8)]
        compare("the colour chart text", text, ["0123456789ABCDEF"] * 8)
        assert esc[9][19] == ("*", 0x8E), f"blinking yellow on black: {esc[9][19]}"
        # Blank cells of the screen are light grey on black, not the terminal's default.
        assert all(a == 0x07 for _, a in esc[20]), esc[20]
        assert esc[0][16] == (" ", 0x07), esc[0][16]


def test_line_characters_without_utf8():
    """On a non-UTF-8 locale lines and corners come through the alternate character set,
    other characters as the closest ASCII."""
    env = {"LANG": "C", "LC_ALL": "C"}
    with Pane(PROBE + " --chart", 80, 25, env=env) as p:
        p.wait_text("keyprobe")
        esc = p.rows_with_escapes()
        # capture-pane marks the alternate character set with SO/SI; the letters are its codes
        # (x vertical, q horizontal, j and l corners).
        acs = "".join(esc[11:14])
        assert acs.startswith("\x0e") and "\x0f" in acs, esc[11:14]
        rows = p.rows()
        assert (rows[11][3], rows[12][4], rows[12][13], rows[13][9], rows[13][10]) == \
            ("x", "q", "q", "j", "l"), rows[11:14]
        assert rows[8][:4] == "Cuea", rows[8]
        assert "\x0e" not in esc[8], esc[8]


def test_size_limits_and_setting():
    with Pane(PROBE, 150, 30) as p:
        p.wait_text("132x30 screen")
    with Pane(PROBE, 80, 25, env={"TEXTUI_SCREEN": "40x12"}) as p:
        p.wait_text("40x12 screen")
        rows = p.rows()
        assert [r.rstrip() for r in rows[:2]] == ["keyprobe: 40x12 screen; press keys; Ctrl",
                                                  "-X twice quits"], rows[:2]
        for _ in range(14):
            p.send("a")
        # The screen scrolls inside its 12 rows; nothing shows beyond them.
        p.wait_text("#14 key")
        rows = p.rows()
        assert "#14 key 0x1E61 'a'" in rows[10], rows[:12]
        assert all(not r.strip() for r in rows[12:]), rows[12:]
    with Pane(PROBE, 80, 25, env={"TEXTUI_SCREEN": "huge"}) as p:
        p.wait_text("80x25 screen")


def test_resize_repaints():
    with Pane(PROBE + " --chart", 80, 25) as p:
        p.wait_text("keyprobe")
        full = p.rows()
        p.resize(30, 10)
        p.wait_for(lambda rows: rows == [r[:30] for r in full[:10]], what="top-left part")
        p.resize(100, 30)
        p.wait_for(lambda rows: [r[:80] for r in rows[:25]] == full and
                   all(not r[80:].strip() for r in rows) and
                   all(not r.strip() for r in rows[25:]), what="whole screen, blank beyond")
        p.send("q")
        p.wait_text("#1 key 0x1071 'q'")
        # Ctrl-L repaints from the cells (and is no key): text written to the terminal behind
        # the program's back goes away.
        good = p.rows()
        tty = p._tmux("display-message", "-p", "#{pane_tty}").strip()
        with open(tty, "w") as t:
            t.write("\x1b[1;1HGARBAGE\x1b[5;40HMORE")
        p.wait_text("GARBAGE")
        p.send("C-l")
        p.wait_for(lambda rows: rows == good, what="the screen repainted by Ctrl-L")
        p.send("w")
        p.wait_text("#2 key 0x1177 'w'")


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
