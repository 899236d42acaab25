#!/usr/bin/env python3
"""The programs run headless from their environment (TEXTUI_HEADLESS and friends), say why
they end when the screen or the form lets them down, and their dumps draw as pictures.

    test_headless_runs.py BIN_DIR
"""

import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom

BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin")
SCRIPT_DONE = 86
DUMP_LOST = 87


def run(program, script, size=None, extra=None, cwd=None):
    """Runs program with the script text; returns (status, stderr, dump text)."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        dump = os.path.join(work, "dump")
        env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
        env.update(TEXTUI_HEADLESS=path, TEXTUI_DUMP_FILE=dump, FORMS=BIN)
        if size:
            env["TEXTUI_SCREEN"] = size
        env.update(extra or {})
        p = subprocess.run([os.path.join(BIN, program)], env=env, cwd=cwd or work,
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        text = ""
        if os.path.exists(dump):
            with open(dump, encoding="utf-8") as f:
                text = f.read()
        return p.returncode, p.stderr, text


def screens(dump):
    """The dump's screens: (head line, text rows, attribute rows)."""
    out, lines = [], dump.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("--- "):
            h = int(lines[i + 1].split()[1].split("x")[1].rstrip(","))
            text = [r[r.index("|") + 1:r.rindex("|")] for r in lines[i + 3:i + 3 + h]]
            attrs = [r[r.index("|") + 1:r.rindex("|")] for r in lines[i + 4 + h:i + 4 + 2 * h]]
            out.append((line, text, attrs))
    return out


def full_device():
    """/dev/full is there as the device whose writes fail (a file of that name is no help)."""
    return os.path.exists("/dev/full") and stat.S_ISCHR(os.stat("/dev/full").st_mode)


def pattern(w, h):
    return ["".join(chr(0x41 + (x * 7 + y * 3) % 26) for x in range(w)) for y in range(h)]


class HeadlessRuns(unittest.TestCase):
    def test_a_faulty_line_is_named_and_the_program_does_not_start(self):
        for script, says in [("Down\nDwn\n", ":2: unknown key name \"Dwn\""),
                             ("click left 81,1\n", ":1: click cell 81,1 is outside the screen"),
                             ("\"open\n", ":1: text without its closing quote")]:
            status, err, dump = run("menudemo", script)
            self.assertNotEqual(status, 0, script)
            self.assertIn(says, err)
            self.assertEqual(dump, "", "nothing drawn")

    def test_settings_that_are_no_settings_are_refused(self):
        for extra, says in [({"TEXTUI_SCREEN": "80by25"}, "TEXTUI_SCREEN=\"80by25\""),
                            ({"TEXTUI_SCREEN": "200x25"}, "TEXTUI_SCREEN=\"200x25\""),
                            ({"TEXTUI_DUMP": "sometimes"}, "TEXTUI_DUMP=\"sometimes\"")]:
            status, err, _ = run("windemo", "Enter\n", extra=extra)
            self.assertNotEqual(status, 0)
            self.assertIn(says, err)

    def test_a_script_that_is_no_regular_file_or_over_its_limits_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            fifo = os.path.join(d, "fifo")
            os.mkfifo(fifo)  # no writer: opening it to read would block for good
            big = os.path.join(d, "big")
            with open(big, "w") as f:
                f.write("Down\n" * (16 * 1024 * 1024 // 5 + 1))
            long_line = os.path.join(d, "long")
            with open(long_line, "w") as f:
                f.write("Down\n" + "x" * 70000 + "\n")
            cases = [("/dev/zero", '"/dev/zero": not a regular file'),
                     (d, "not a regular file"), (fifo, "not a regular file"),
                     (os.path.join(d, "missing"), "No such file or directory"),
                     (big, 'big": over 16777216 bytes'),
                     (long_line, ":2: a line over 65536 bytes")]
            for path, says in cases:
                env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
                env["TEXTUI_HEADLESS"] = path
                p = subprocess.run([os.path.join(BIN, "windemo")], env=env, capture_output=True,
                                   text=True, timeout=20, stdin=subprocess.DEVNULL)
                self.assertEqual(p.returncode, 1, path)
                self.assertIn(says, p.stderr, path)
                self.assertEqual(p.stdout, "", "nothing drawn")

    def test_a_dump_that_cannot_be_written_ends_the_run_with_its_own_status(self):
        if not full_device():
            self.skipTest("no /dev/full device on this system")
        ends = "Ctrl-End \"0\" Enter\nx\ny\nz\n"  # windemo ends by itself with status "z"
        for script, extra, to_stdout in [
                ("Enter\n", {"TEXTUI_DUMP_FILE": "/dev/full"}, False),  # the script runs out
                (ends, {"TEXTUI_DUMP_FILE": "/dev/full"}, False),
                (ends, {"TEXTUI_DUMP_FILE": "/dev/full", "TEXTUI_DUMP": "every"}, False),
                ("Enter\n", {}, True), (ends, {}, True)]:
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "script")
                with open(path, "w") as f:
                    f.write(script)
                env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
                env.update(extra, TEXTUI_HEADLESS=path)
                with open("/dev/full", "w") as full:
                    p = subprocess.run([os.path.join(BIN, "windemo")], env=env, text=True,
                                       stdout=full if to_stdout else subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=20)
            where = "standard output" if to_stdout else '"/dev/full"'
            self.assertEqual(p.returncode, DUMP_LOST, (script, extra, p.stderr))
            self.assertEqual(p.stderr.count(f"textui: the screens written to {where} are lost: "
                                            "No space left on device; the run ends with status 87"),
                             1, p.stderr)

    def test_a_script_that_runs_out_ends_with_its_status_and_screen(self):
        status, err, dump = run("menudemo", "Right Right Right Enter\n")
        self.assertEqual(status, SCRIPT_DONE, err)
        self.assertIn("has run out while the program waits", err)
        (head, text, attrs), = screens(dump)
        self.assertEqual(head, "--- script ran out, 2 waits, 4 events")
        self.assertIn("Invoices", text[0])
        self.assertIn("Browse all", text[3])
        self.assertEqual(len(text), 25)
        self.assertEqual(len(attrs[0]), 160)

    def test_a_program_that_ends_keeps_its_status_and_its_last_screen_is_written(self):
        # Three keys close the windows; the status is the last one's character code.
        status, err, dump = run("windemo", "Ctrl-End \"0\" Enter\nx\ny\nz\n", size="70x22")
        self.assertEqual(status, ord("z"), err)
        (head, text, _), = screens(dump)
        self.assertEqual(head, "--- exit, 4 waits, 6 events")
        self.assertEqual(text, [" " * 70] * 22)

    def test_every_wait_is_written_with_dump_every(self):
        status, _, dump = run("windemo", "\"7\" Enter\nEsc\n", extra={"TEXTUI_DUMP": "every"})
        self.assertEqual(status, SCRIPT_DONE)
        heads = [s[0] for s in screens(dump)]
        self.assertEqual(heads, ["--- wait 1, 1 waits, 0 events", "--- wait 2, 2 waits, 2 events",
                                 "--- script ran out, 3 waits, 3 events"])
        self.assertIn("Are you sure", "".join(screens(dump)[-1][1]))

    def test_the_start_screen_is_there_and_back_after_the_windows_close(self):
        rows = pattern(80, 25)
        script = "screen 1E\n" + "".join(f"|{r}|\n" for r in rows) + "Esc\ny\na\nb\nc\n"
        status, err, dump = run("windemo", script)
        self.assertEqual(status, ord("c"), err)
        _, text, attrs = screens(dump)[-1]
        self.assertEqual(text, rows)
        self.assertEqual(attrs, ["1E" * 80] * 25)

    def test_the_programs_say_why_they_end_on_a_small_screen(self):
        cases = [("menudemo", "10x3", 1, "menudemo: the screen of 10 x 3 is smaller than the "
                  "menu bar and the form need (80 x 24)"),
                 ("menudemo", "20x5", 1, "menudemo: the screen of 20 x 5 is smaller than the "
                  "menu bar and the form need (80 x 24)"),
                 ("menudemo", "60x25", 1, "menudemo: the screen of 60 x 25 is smaller than the "
                  "form needs (80 x 24)"),
                 ("windemo", "10x3", 1, "windemo: the screen of 10 x 3 is smaller than the "
                  "windows need (66 x 21)"),
                 ("windemo", "80x10", 1, "windemo: the screen of 80 x 10 is smaller than the "
                  "windows need (66 x 21)"),
                 ("windemo", "50x25", ord("c"), "windemo: the screen of 50 x 25 is smaller than "
                  "the windows need (66 x 21)"),
                 ("menudemo", "80x24", 0, ""), ("windemo", "66x21", ord("c"), "")]
        for program, size, want, says in cases:
            script = "Esc\n" if program == "menudemo" else "Ctrl-End \"0\" Enter\na\nb\nc\n"
            status, err, dump = run(program, script, size=size)
            self.assertEqual(status, want, (program, size, err))
            self.assertEqual(err.strip(), says, (program, size))
            self.assertTrue(screens(dump), "the screen is written before the reason")

    def test_menudemo_says_why_it_runs_without_its_form(self):
        with tempfile.TemporaryDirectory() as d:
            # Nowhere to be found: FORMS names an empty folder, the current folder and PATH too.
            status, err, _ = run("menudemo", "Esc\n", extra={"FORMS": d, "PATH": d}, cwd=d)
            self.assertEqual(status, 1)
            self.assertEqual(err.strip(), "menudemo: the form \"pulldown\" was not found along "
                             "FORMS, the current directory and PATH")
            # There but no file to read: named with the reason, the search having gone on.
            os.mkdir(os.path.join(d, "pulldown.CFO"))
            status, err, _ = run("menudemo", "Esc\n", extra={"FORMS": d, "PATH": d}, cwd=d)
            self.assertEqual(status, 1)
            self.assertRegex(err.strip(), r'^menudemo: the form "pulldown" cannot be opened: '
                             r'form file ".*: not a regular file$')
            os.rmdir(os.path.join(d, "pulldown.CFO"))
            # Cut short: refused with the byte offset, as formc check says it.
            with open(os.path.join(BIN, "pulldown.CFO"), "rb") as f:
                head = f.read(100)
            with open(os.path.join(d, "pulldown.CFO"), "wb") as f:
                f.write(head)
            status, err, _ = run("menudemo", "Esc\n", extra={"FORMS": d})
            self.assertEqual(status, 1)
            check = subprocess.run([os.path.join(BIN, "formc"), "check",
                                    os.path.join(d, "pulldown.CFO")], capture_output=True, text=True)
            self.assertEqual(err.strip(), "menudemo: the form \"pulldown\" was refused, at byte "
                             "offset 100: file ends inside the form record")
            self.assertIn("at byte offset 100: file ends inside the form record", check.stderr)


class Pictures(unittest.TestCase):
    def picture(self, mode, dump, *args):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".dump") as f:
            f.write(dump)
            f.flush()
            return subprocess.run([os.path.join(BIN, "textui-picture"), mode, *args, f.name],
                                  capture_output=True, text=True)

    def test_a_dump_draws_as_svg_text_and_ansi(self):
        _, _, dump = run("windemo", "\"3\" Enter\n", extra={"TEXTUI_DUMP": "every"})
        last = screens(dump)[-1][1]
        svg = self.picture("svg", dump)
        self.assertEqual(svg.returncode, 0, svg.stderr)
        doc = xml.dom.minidom.parseString(svg.stdout)
        texts = "".join(t.firstChild.data for t in doc.getElementsByTagName("text"))
        self.assertIn("Window I", texts)
        self.assertIn("╔", texts, "CP437 frames as Unicode")
        fills = {r.getAttribute("fill") for r in doc.getElementsByTagName("rect")}
        self.assertIn("#0000AA", fills, "PC blue behind the control window")
        # The input cursor: a rectangle one cell wide under its glyph's baseline.
        cursor = [r for r in doc.getElementsByTagName("rect") if r.getAttribute("width") == "9"]
        self.assertEqual(len(cursor), 1)
        text = self.picture("text", dump)
        self.assertEqual(text.stdout.split("\n")[:-1], [r.rstrip() for r in last])
        first = self.picture("text", dump, "--frame", "1")
        self.assertNotEqual(first.stdout, text.stdout)
        ansi = self.picture("ansi", dump)
        self.assertIn("\x1b[0;93;44m", ansi.stdout, "PC yellow on blue as ANSI")
        self.assertIn(";7m", ansi.stdout, "the cursor cell in reverse")

    def test_a_run_in_a_code_page_dumps_and_draws_its_glyphs(self):
        # The script's UTF-8 is typed as 852's bytes; the dump names the page, and its rows and
        # pictures are 852's glyphs (the frame's title between the nearest glyphs 852 has).
        status, err, dump = run("formdemo", '"Łódź"\n', extra={"TEXTUI_CODEPAGE": "852"})
        self.assertEqual(status, SCRIPT_DONE, err)
        head, text, _ = screens(dump)[-1]
        self.assertTrue(dump.split("\n")[1].endswith(", code page 852"), dump[:200])
        self.assertIn("Name:  Łódź ", text[5])
        self.assertIn("╣ Patient record ╠", text[3])
        svg = self.picture("svg", dump)
        texts = "".join(t.firstChild.data for t in xml.dom.minidom.parseString(svg.stdout)
                        .getElementsByTagName("text") if t.firstChild)
        self.assertIn("Łódź", texts)
        self.assertIn("Łódź", self.picture("text", dump).stdout)
        status, err, _ = run("formdemo", '"Ж"\n', extra={"TEXTUI_CODEPAGE": "852"})
        self.assertIn("U+0416 is no character of code page 852", err)

    def test_formdemo_pin_is_in_no_dump_nor_picture(self):
        # To the PIN (row 11, column 30), typed in two bursts, left, entered again, discarded.
        script = 'Tab Tab Tab Tab Tab\n"12"\n"34"\nTab\nShift-Tab\nEsc\ny\n'
        status, err, dump = run("formdemo", script, extra={"TEXTUI_DUMP": "every"})
        self.assertEqual(status, 2, err)
        pins = [(text[10][29:33], attrs[10][58:66]) for _, text, attrs in screens(dump)]
        lit, bar = "61" * 4, "11" * 4
        self.assertEqual(pins, [("    ", bar), ("    ", lit), ("**  ", lit), ("****", lit),
                                ("    ", bar), ("****", lit), ("****", lit), ("    ", "07" * 4)])
        # What each picture draws as characters: svg's texts, ansi without its escapes.
        glyphs = {"text": lambda out: out,
                  "svg": lambda out: "\n".join(t.firstChild.data for t in xml.dom.minidom
                                               .parseString(out).getElementsByTagName("text")
                                               if t.firstChild),
                  "ansi": lambda out: re.sub("\x1b\\[[0-9;?]*[A-Za-z]", "", out)}
        for mode, drawn_of in glyphs.items():
            for frame in range(1, len(pins) + 1):
                r = self.picture(mode, dump, "--frame", str(frame))
                self.assertEqual(r.returncode, 0, r.stderr)
                drawn = drawn_of(r.stdout)
                self.assertIn("Patient record" if frame < len(pins) else "", drawn)
                self.assertNotIn("1234", drawn, (mode, frame))
                self.assertNotIn("12", "".join(drawn.split("PIN:")[1:])[:40], (mode, frame))

    def test_what_is_no_dump_is_refused(self):
        for dump, says in [("", "no screen"), ("screen 4x1\ntext:\n  1 |ab|\nattributes:\n"
                                                "  1 |07070707|\n", "line 3"),
                           ("screen 2x1\ntext:\n  1 |ab|\nattributes:\n  1 |07zz|\n", "line 5")]:
            r = self.picture("svg", dump)
            self.assertEqual(r.returncode, 1, dump)
            self.assertIn(says, r.stderr)


    def test_a_hostile_dump_is_refused_at_its_line_and_nothing_is_written(self):
        def dump(row=b"ab", attrs=b"0707", head=b"screen 2x1"):
            return (head + b"\ntext:\n  1 |" + row + b"|\nattributes:\n  1 |" + attrs + b"|\n")
        good = b", window 1,1-2,1, attribute 07, cursor 1,1, shape 06-07"
        cases = [
            (dump(b"\x1b]0;PWNED\x07\x1b]52;c;aGk=\x07"), 3, "a control character in a text row"),
            (dump(b"a\x00"), 3, "a control character in a text row"),
            (dump(b"a\x7f"), 3, "a control character in a text row"),
            (dump(b"a\xc2\x9b"), 3, "a control character in a text row"),  # C1 CSI
            (dump(b"a\x9b"), 3, "malformed UTF-8 in a text row"),
            (dump(b"a\xe0\x80\xaf"), 3, "malformed UTF-8 in a text row"),   # overlong
            (dump(b"a\xed\xa0\x80"), 3, "malformed UTF-8 in a text row"),   # a surrogate
            (dump(b"a\xef\xbf\xbf"), 3, "a non-character in a text row"),
            (dump(b"abc"), 3, "a text row of another width"),
            (dump(attrs=b" 707"), 5, "an attribute that is no hex byte"),
            (dump(attrs=b"+707"), 5, "an attribute that is no hex byte"),
            (dump(head=b"screen 2x1, window 2147483647,1-2,1, attribute 07, cursor 2147483647,1, "
                  b"shape 06-07"), 1, "a screen head that is not one"),
            (dump(head=b"screen 2x1" + good.replace(b"cursor 1,1", b"cursor -1,1")), 1,
             "a screen head that is not one"),
            (dump(head=b"screen 2x1" + good + b"junk"), 1, "a screen head that is not one"),
            (dump(head=b"screen 4294967298x1"), 1, "a screen head that is not one"),
            (dump(head=b"screen 200x1"), 1, "a screen head that is not one"),
            (b"x" * 5000 + b"\n" + dump(), 1, "a line over 4096 bytes"),
            (dump()[:-3], 5, "an attribute row of another width"),
            (dump().replace(b"  1 |ab|", b"  1a|ab|"), 3, "no text row"),
        ]
        for data, line, says in cases:
            for mode in ("svg", "text", "ansi"):
                r = self.picture_bytes(mode, data)
                self.assertEqual(r.returncode, 1, (mode, data[:80]))
                self.assertEqual(r.stdout, b"", (mode, data[:80]))
                self.assertIn(f": line {line}: {says}".encode(), r.stderr, (mode, data[:80]))
        # The same dump, well-formed: drawn, and a later field of the head is no fault.
        for head in (b"screen 2x1" + good, b"screen 2x1" + good + b", page 437"):
            r = self.picture_bytes("svg", dump(b"&<", head=head))
            self.assertEqual(r.returncode, 0, r.stderr)
            xml.dom.minidom.parseString(r.stdout)

    def test_a_picture_that_cannot_be_written_fails(self):
        if not full_device():
            self.skipTest("no /dev/full device on this system")
        data = b"screen 2x1\ntext:\n  1 |ab|\nattributes:\n  1 |0707|\n"
        for mode in ("svg", "text", "ansi"):
            with open("/dev/full", "wb") as full:
                r = subprocess.run([os.path.join(BIN, "textui-picture"), mode], input=data,
                                   stdout=full, stderr=subprocess.PIPE)
            self.assertEqual(r.returncode, 1, mode)
            self.assertEqual(r.stderr, b"textui-picture: standard output: No space left on device\n")

    def picture_bytes(self, mode, data):
        return subprocess.run([os.path.join(BIN, "textui-picture"), mode], input=data,
                              capture_output=True)

if __name__ == "__main__":
    unittest.main(verbosity=1)
