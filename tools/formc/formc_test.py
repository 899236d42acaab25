#!/usr/bin/env python3
"""formc against the form fixtures: compile(dump(f)) == f, check's verdicts and reasons, the
independently written sample read as its README describes it, errors, and the pulldown form.

usage: formc_test.py FORMC FIXTURE_DIR PULLDOWN_CFO
"""
import datetime
import os
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

FORMC, FIXTURES, PULLDOWN = sys.argv[1:4]


def formc(*args):
    return subprocess.run([FORMC, *args], capture_output=True, text=True)


class Formc(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def compile_text(self, text, name="in.form", *options):
        src = self.path(name)
        with open(src, "w") as f:
            f.write(text)
        out = self.path(name + ".CFO")
        return formc("compile", src, "-o", out, *options), out

    def assert_dumps_back(self, first, name="again.form"):
        """dump(first) compiles back to the same bytes; returns the dump."""
        d = formc("dump", first)
        self.assertEqual(d.returncode, 0, d.stderr)
        r, second = self.compile_text(d.stdout, name, "--unchecked")
        self.assertEqual(r.returncode, 0, r.stderr + d.stdout)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read(), d.stdout)
        return d.stdout

    def test_dump_compiles_back_byte_for_byte(self):
        sources = sorted(f for f in os.listdir(FIXTURES) if f.endswith(".form"))
        self.assertGreaterEqual(len(sources), 3)
        for name in sources:
            with self.subTest(name):
                first = self.path(name + ".CFO")
                r = formc("compile", os.path.join(FIXTURES, name), "-o", first, "--unchecked")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assert_dumps_back(first, name + ".dump")

    def test_names_and_texts_of_any_bytes_read_back(self):
        text = ('size 40 5\ntitle "a#b \\"q\\" \\x01"\nfield "a b#" text\n  text "\\xB0\\xFF|"\n'
                'field "\\"" choice\n  choices "x|#|y"\n  count 9\n')
        r, first = self.compile_text(text, "in.form", "--unchecked")  # a count past the list
        self.assertEqual(r.returncode, 0, r.stderr)
        d = self.assert_dumps_back(first)
        self.assertIn('field "a b#" text', d)
        self.assertIn("  count 9", d)

    def test_utf8_texts_in_a_code_page_and_back(self):
        """Texts are UTF-8 written as bytes of --codepage (437 by default), \\xNN as before;
        dump --codepage writes them back as UTF-8 and compiles to the same bytes."""
        text = ('size 40 5\ntitle "Zażółć gęślą jaźń"\nfield n string\n  width 20\n'
                '  initial "Łódź"\nfield k choice\n  choices "Żółty|\\x9D|\\x15"\n  initial 1\n')
        r, first = self.compile_text(text, "pl.form", "--codepage", "852")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(first, "rb") as f:
            data = f.read()
        self.assertIn("Zażółć gęślą jaźń".encode("cp852"), data)
        self.assertIn(b"\x9d\xa2d\xab", data)  # Łódź in 852
        d = formc("dump", first, "--codepage", "852")
        self.assertEqual(d.returncode, 0, d.stderr)
        # 852's § is 0xF5: 0x15 (437's glyph for it) stays a byte, so it reads back as itself.
        self.assertIn('choices "Żółty|Ł|\\x15"', d.stdout)
        r, second = self.compile_text(d.stdout, "back.form", "--codepage", "852")
        self.assertEqual(r.returncode, 0, r.stderr + d.stdout)
        with open(second, "rb") as f:
            self.assertEqual(f.read(), data, d.stdout)
        self.assertIn('\\x9D\\xA2d\\xAB', formc("dump", first).stdout)  # no page: bytes
        r, _ = self.compile_text('size 10 3\ntitle "é"\n', "cp437.form")
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_a_character_the_page_lacks_is_an_error_at_its_column(self):
        cases = [
            ('size 30 5\ntitle "Müller, Łódź"\n', "437", '2:16: "Ł" is not in code page 437'),
            ('size 30 5\ntitle "Иван"\n', "852", '2:8: "И" is not in code page 852'),
        ]
        for text, page, says in cases:
            with self.subTest(says):
                r, out = self.compile_text(text, "in.form", "--codepage", page)
                self.assertEqual(r.returncode, 1)
                self.assertIn("in.form:" + says, r.stderr)
                self.assertFalse(os.path.exists(out))
        with open(self.path("raw.form"), "wb") as f:
            f.write(b'size 30 5\nfield a text\n  text "ok \xff"\n')  # a byte, not UTF-8
        r = formc("compile", self.path("raw.form"), "-o", self.path("raw.CFO"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("raw.form:3:12: not UTF-8", r.stderr)
        r, _ = self.compile_text("size 1 1\n", "in.form", "--codepage", "1252")
        self.assertEqual(r.returncode, 2)
        self.assertIn("--codepage 1252", r.stderr)

    def test_numbers_are_decimal_or_hexadecimal(self):
        text = ("size 040 0x10\nfield a long\n  width 010\n  at 09 0x0A\n  colour 010 on 00\n"
                "  initial -010\n  max 0X7f\n")
        r, out = self.compile_text(text)
        self.assertEqual(r.returncode, 0, r.stderr)
        d = formc("dump", out).stdout
        for line in ["size 40 16", "  width 10", "  at 9 10", "  colour light-green on black",
                     "  initial -10", "  max 127"]:
            self.assertIn(line + "\n", d)

    def test_not_a_number_reads_back(self):
        # Every NaN is written as the one a plain "nan" reads as, keeping its sign.
        text = "field x double\n  min nan(0x123)\n  max -nan(7)\n  initial nan\n"
        r, first = self.compile_text(text, "in.form", "--unchecked")  # NaN validates nowhere
        self.assertEqual(r.returncode, 0, r.stderr)
        d = self.assert_dumps_back(first)

    def test_check_verdicts_and_reasons(self):
        cases = [
            ("every_type.form", 0, "loads, 17 fields"),
            ("refused_width.form", 1, "field 2, at byte offset 239: initial value not valid"),
            ("refused_type.form", 1, "field 2, at byte offset 208: type 8 is not a field type"),
        ]
        for name, status, says in cases:
            with self.subTest(name):
                out = self.path(name + ".CFO")
                formc("compile", "--unchecked", os.path.join(FIXTURES, name), "-o", out)
                r = formc("check", out)
                self.assertEqual(r.returncode, status, r.stdout + r.stderr)
                self.assertIn(says, r.stdout + r.stderr)

    def test_check_names_truncation_offsets(self):
        with open(os.path.join(FIXTURES, "sample.CFO"), "rb") as f:
            whole = f.read()
        for size, says in [(10, "at byte offset 10: file shorter than the 59-byte header"),
                           (100, "at byte offset 100: file ends inside the form record"),
                           (160, "field 1, at byte offset 151: file ends inside the field record")]:
            with self.subTest(size):
                cut = self.path("cut.CFO")
                with open(cut, "wb") as f:
                    f.write(whole[:size])
                r = formc("check", cut)
                self.assertEqual(r.returncode, 1)
                self.assertIn(says, r.stderr)

    def test_sample_dump_reads_as_its_readme_says(self):
        sample = os.path.join(FIXTURES, "sample.CFO")
        d = formc("dump", sample)
        self.assertEqual(d.returncode, 0, d.stderr)
        for line in ["# form file, 17 fields", "size 60 16", "colour black on cyan", "frame single",
                     'title "Sample of every field type"', "title_colour white on cyan",
                     "field count long", "  min -99", "  max 9999", "  initial -42",
                     "field price double", "  decimals 2", "  min 0", "  initial 1234.5",
                     '  initial "Ada"', '  aux "free text kept with the field"',
                     "field note string", "  initial 33663  # 01.03.92", "  order mdy",
                     "  min TODAY", "  initial TOMORROW", "  style yes_no",
                     '  choices "Basic|Plus|Premium"', "  count 3", "  flags hidden protected",
                     "field MENU long", "  flags app_b", "  initial 7", '  text "Count:"']:
            self.assertIn(line + "\n", d.stdout)
        # Without the sample's filler bytes, formc writes the same form.
        r, again = self.compile_text(d.stdout)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(formc("dump", again).stdout, d.stdout)
        self.assertEqual(formc("check", sample).returncode, 0)

    def test_errors_name_file_and_line_and_write_nothing(self):
        cases = [
            ("size 10 5\nfield a long\n  widht 3\n", 3, 'unknown field statement "widht"'),
            ("size 300 5\n", 1, "width: 300 is not in 0 to 255"),
            ("size 10 5\ntitle \"Too long\"\n", 2, "does not fit a frame 10 wide"),
            ("field toolongname long\n", 1, "longer than 8 characters"),
            ("field a string\n  width 2\n  initial \"abc\"\n", 3, "wider than the width 2"),
            ("field a long\n  initial 99999999999\n", 2, "is not in"),
            ("field a date\n  initial 65533\n", 2, "is not in 0 to 65532"),
            ("field a date\n  initial 31.02.92\n", 2, "is no date"),
            ("field a long\n  text \"x\"\n", 2, "does not apply"),
            ("colour pink on blue\n", 1, 'unknown colour "pink"'),
            ("colour white on yellow\n", 1, "is not one of the colours 0-7"),
            ('title "open\n', 1, "not closed"),
            ('title "\\x00"\n', 1, "no NUL"),
            ('size 10 5\ntitle "a\0b"\n', 2, "no NUL"),
            ("field a\0b long\n", 1, "no NUL"),
            ("field a long\n" * 129, 129, "129 fields, at most 128"),
        ]
        for text, line, says in cases:
            with self.subTest(says):
                r, out = self.compile_text(text)
                self.assertEqual(r.returncode, 1)
                self.assertIn(f"in.form:{line}: ", r.stderr)
                self.assertIn(says, r.stderr)
                self.assertFalse(os.path.exists(out))
                self.assertEqual(os.listdir(self.dir), ["in.form"])

    def test_compile_refuses_what_the_loader_refuses_at_the_fields_line(self):
        head = "size 40 5\nfield \"\" text\n  text \"x\"\n"  # the field under test is on line 4
        cases = [
            ("field n long\n  width 3\n  initial 1000\n", "initial value not valid"),
            ("field d date\n  min 01.01.90\n  max 31.12.95\n  initial 01.01.99\n",
             "initial value not valid"),
            ("field d date\n  initial 01.01.00\n  max 31.12.99\n", "initial value not valid"),
            ("field x double\n  width 4\n  decimals 2\n  initial 123.45\n",
             "initial value not valid"),
            ("field c choice\n  choices \"a|b\"\n  initial 3\n", "initial value not valid"),
            ("field t 8\n", "type 8 is not a field type"),
        ]
        for body, says in cases:
            with self.subTest(body):
                name = body.split()[1]
                r, out = self.compile_text(head + body)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(f'in.form:4: field 2 "{name}" would not load: {says}', r.stderr)
                self.assertEqual(os.listdir(self.dir), ["in.form"], "nothing written")
                r, out = self.compile_text(head + body, "in.form", "--unchecked")
                self.assertEqual(r.returncode, 0, r.stderr)
                check = formc("check", out)
                self.assertEqual(check.returncode, 1)
                self.assertIn(says, check.stderr)
                os.remove(out)

    def test_dump_date_comments_read_back_as_the_same_day(self):
        def day(y, m, d):
            return (datetime.date(y, m, d) - datetime.date(1899, 12, 31)).days
        cases = [(day(1900, 1, 1), "01.01.1900"), (day(1992, 3, 1), "01.03.92"),
                 (day(2000, 1, 1), "01.01.00"), (day(2005, 6, 30), "30.06.2005"),
                 (day(2079, 6, 2), "02.06.2079")]
        for number, comment in cases:
            with self.subTest(comment):
                r, out = self.compile_text(f"field d date\n  initial {number}\n")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn(f"  initial {number}  # {comment}\n", formc("dump", out).stdout)
                if len(comment) == 8:  # the description's own form reads back as the same day
                    r, again = self.compile_text(f"field d date\n  initial {comment}\n", "b.form")
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertIn(f"  initial {number}  #", formc("dump", again).stdout)

    # --- -o writes only the file it is told to

    def compile_to(self, out, *options):
        src = self.path("in.form")
        with open(src, "w") as f:
            f.write("size 20 3\nfield a long\n  width 3\n  initial 7\n")
        return formc("compile", src, "-o", out, *options)

    def expected_bytes(self):
        r = self.compile_to(self.path("expected.CFO"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.path("expected.CFO"), "rb") as f:
            data = f.read()
        os.remove(self.path("expected.CFO"))
        return data

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_output_replaces_a_regular_file_whole_keeping_its_mode(self):
        want = self.expected_bytes()
        with open(self.path("out.CFO"), "wb") as f:
            f.write(b"old")
        os.chmod(self.path("out.CFO"), 0o640)
        r = self.compile_to(self.path("out.CFO"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.read("out.CFO"), want)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("out.CFO")).st_mode), 0o640)
        self.assertEqual(sorted(os.listdir(self.dir)), ["in.form", "out.CFO"], "no temporary left")

    def test_output_through_a_symlink_writes_its_target_and_keeps_the_link(self):
        want = self.expected_bytes()
        os.mkdir(self.path("real"))
        for target, exists in [("real/t.CFO", True), ("real/new.CFO", False)]:
            with self.subTest(target):
                if exists:
                    with open(self.path(target), "wb") as f:
                        f.write(b"old")
                link = self.path("link.CFO")
                os.symlink(target, link)
                r = self.compile_to(link)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertTrue(os.path.islink(link))
                self.assertEqual(self.read(target), want)
                os.remove(link)

    def test_output_ignores_a_planted_temporary(self):
        want = self.expected_bytes()
        with open(self.path("victim"), "wb") as f:
            f.write(b"keep me")
        for planted in ["out.CFO.tmp", ".out.CFO.tmp"]:
            os.symlink(self.path("victim"), self.path(planted))
        r = self.compile_to(self.path("out.CFO"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.read("victim"), b"keep me")
        self.assertEqual(self.read("out.CFO"), want)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         [".out.CFO.tmp", "in.form", "out.CFO", "out.CFO.tmp", "victim"])

    def test_output_to_a_device_or_fifo_is_written_straight(self):
        want = self.expected_bytes()
        r = self.compile_to("/dev/null")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
        fifo = self.path("fifo")
        os.mkfifo(fifo)
        got = []
        reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()))
        reader.start()
        r = self.compile_to(fifo)
        reader.join(10)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(got, [want])
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))

    def test_output_errors_write_nothing(self):
        os.mkdir(self.path("dir"))
        cases = [(self.path("dir"), "Is a directory"),
                 (self.path("missing/out.CFO"), "No such file or directory")]
        # A full disk, where the machine has its device (a tool that renamed over it leaves
        # a regular file there).
        if stat.S_ISCHR(os.stat("/dev/full").st_mode):
            cases.append(("/dev/full", "No space left on device"))
        for out, says in cases:
            with self.subTest(out):
                r = self.compile_to(out)
                self.assertEqual(r.returncode, 1)
                self.assertIn(f"formc: {out}: cannot be written: {says}", r.stderr)
                self.assertEqual(os.listdir(self.path("dir")), [])
        self.assertEqual(sorted(os.listdir(self.dir)), ["dir", "in.form"])

    def test_inputs_that_are_no_regular_file_or_too_big_are_refused(self):
        fifo = self.path("fifo")
        os.mkfifo(fifo)  # no writer: opening it would block for good
        with open(self.path("big.form"), "w") as f:
            f.write("#" * (1 << 20) + "\n")
        cases = [("/dev/zero", "not a regular file"), (self.dir, "not a regular file"),
                 (fifo, "not a regular file"), (self.path("none"), "No such file or directory"),
                 (self.path("big.form"), "a description is at most 1 MiB")]
        for name, says in cases:
            for args in (("compile", name, "-o", self.path("out.CFO")), ("dump", name),
                         ("check", name)):
                if args[0] != "compile" and name.endswith(".form"):
                    continue
                with self.subTest(args):
                    r = subprocess.run([FORMC, *args], capture_output=True, text=True, timeout=20)
                    self.assertEqual(r.returncode, 1)
                    self.assertEqual(r.stderr, f'formc: "{name}": {says}\n')
        self.assertFalse(os.path.exists(self.path("out.CFO")))

    def test_a_dump_or_check_that_cannot_be_written_fails(self):
        if not os.path.exists("/dev/full") or not stat.S_ISCHR(os.stat("/dev/full").st_mode):
            self.skipTest("no /dev/full device on this system")
        for command in ("dump", "check"):
            with open("/dev/full", "w") as full:
                r = subprocess.run([FORMC, command, PULLDOWN], stdout=full,
                                   stderr=subprocess.PIPE, text=True)
            self.assertEqual(r.returncode, 1, command)
            self.assertEqual(r.stderr, "formc: standard output: No space left on device\n")

    def test_pulldown_form_meets_menudemo(self):
        r = formc("check", PULLDOWN)
        self.assertEqual(r.returncode, 0, r.stderr)
        d = formc("dump", PULLDOWN).stdout
        lines = d.splitlines()
        width, height = map(int, lines[1].split()[1:3])
        self.assertEqual(width, 80)
        self.assertLessEqual(height, 23)
        for name in ("menu", "option"):
            block = d.split(f"field {name} long\n")[1].split("\n\n")[0]
            self.assertIn("  min 0", block)
            self.assertIn("  max 6", block)
            self.assertNotIn("protected", block)
        block = d.split("field message string\n")[1].split("\n\n")[0]
        self.assertGreaterEqual(int(block.split("width ")[1].split()[0]), 21)
        self.assertIn(" text", d)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
