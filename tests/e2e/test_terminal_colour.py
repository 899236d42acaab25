"""Colour as users set it up, in tmux: NO_COLOR and TEXTUI_COLOR=mono draw menudemo without
a colour, the highlight, hot-key letters, disabled items and boxes told apart by reverse,
underline and dim, read back from tmux cell by cell."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir, run_cases  # noqa: E402

BIN = os.path.join(build_dir(), "bin")


def styled_rows(p):
    """The pane as rows of (character, styles): r reverse, u underline, d dim, c any colour."""
    def styles(pen):
        if pen is None:
            return ""
        return (("r" if pen.reverse else "") + ("u" if pen.underline else "") +
                ("d" if pen.dim else "") + ("c" if pen.fg is not None or pen.bg is not None
                                            else ""))
    return [[(ch, styles(pen)) for ch, pen in row] for row in p.pens()]


def styles_of(rows, text):
    """The styles of text's characters where it first shows, or None."""
    for row in rows:
        s = "".join(ch for ch, _ in row)
        x = s.find(text)
        if x >= 0:
            return [st for _, st in row[x:x + len(text)]]
    return None


def check_mono(env):
    with Pane(os.path.join(BIN, "menudemo"), 80, 25, env={"FORMS": BIN, **env}) as p:
        p.wait_text("LOGOUT")
        p.send("F1")  # the title's help box: framed, its text in reverse
        p.wait_text("Sorry")
        rows = styled_rows(p)
        text = styles_of(rows, "Sorry, no help")
        assert text is not None and all("r" in st for st in text), text
        p.send("Enter")
        p.wait_for(lambda r: not any("Sorry" in x for x in r), what="the help box gone")
        p.send("Enter")  # the Records pull-down, its first item current
        p.wait_text("SUppliers")
        rows = styled_rows(p)
        assert not any("c" in st for row in rows for _, st in row), "a colour was sent"
        current, item = styles_of(rows, "Patient"), styles_of(rows, "Staff")
        # The current item stands apart from the others: plain against reverse.
        assert current[1:] == [""] * 6, current
        assert item[0] == "ru" and item[1:] == ["r"] * 4, item  # S is the hot-key letter
        hot = styles_of(rows, "SUppliers")
        assert hot[1] == "ru" and hot[0] == "r", hot


def test_no_color_and_mono_draw_without_colour():
    assert run_cases("no colour", [("NO_COLOR=1", {"NO_COLOR": "1"}),
                                   ("TEXTUI_COLOR=mono", {"TEXTUI_COLOR": "mono"})],
                     lambda name, env: check_mono(env)) == 0


def test_no_color_form_keeps_the_hidden_field_empty_and_boxes_framed():
    """formdemo without colour: the fields are plain bars in the reverse box, the PIN shows
    only its mask while typed and an empty bar after, and the saved box is framed."""
    with Pane(os.path.join(BIN, "formdemo"), 80, 25, env={"FORMS": BIN, "NO_COLOR": "1"}) as p:
        p.wait_text("PIN:")
        p.send(*["Tab"] * 5)  # Name, birth, insurance, paid, amount: to the PIN
        p.send_literal("1234")
        p.wait_text("****")
        p.send("Tab")
        p.wait_for(lambda rows: not any("****" in r for r in rows), what="the mask gone")
        rows = styled_rows(p)
        assert not any("c" in st for row in rows for _, st in row), "a colour was sent"
        pin = next(row for row in rows if "PIN:" in "".join(ch for ch, _ in row))
        line = "".join(ch for ch, _ in pin)
        at = line.index("PIN:") + len("PIN:") + 2
        assert line[at:at + 4] == "    " and "1234" not in line, line
        assert [st for _, st in pin[at - 1:at + 5]] == ["r", "", "", "", "", "r"], pin
        p.send("F10")
        p.wait_text("Record saved")
        text = p.text()
        assert "PIN:           set" in text and "1234" not in text, text
        assert "╔═════╡ Record saved ╞═════╗" in text, text
        box = styles_of(styled_rows(p), "Date of birth: 01.01.70")
        assert box == [""] * len(box), box  # plain inside the reverse form: it stands apart
        p.send("Enter")


def test_empty_no_color_and_forced_depth_keep_colour():
    for env in ({"NO_COLOR": ""}, {"NO_COLOR": "1", "TEXTUI_COLOR": "16"}):
        with Pane(os.path.join(BIN, "menudemo"), 80, 25, env={"FORMS": BIN, **env}) as p:
            p.wait_text("LOGOUT")
            rows = styled_rows(p)
            assert any("c" in st for row in rows for _, st in row), env


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
