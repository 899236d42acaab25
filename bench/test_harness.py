"""The bench's own readings checked on inputs whose answer is known: the emulated screen, the
strace log, and a program in a pty whose bytes per key are known."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from floor import floor_bytes  # noqa: E402
from ptyproc import ByteStream, PtyProgram, Screen, changed_cells, drawn_cells, snapshot  # noqa: E402
from table import read_strace, terminal_writes  # noqa: E402


def screen_after(data, cols=20, rows=3):
    screen = Screen(cols, rows)
    ByteStream(screen).feed(data)
    return screen


class EmulatedScreen(unittest.TestCase):
    def test_rep_repeats_the_last_character_also_after_a_multibyte_one(self):
        s = screen_after(b"ab\x1b[3bc\r\n\xe2\x95\x91\x1b[2b|")
        self.assertEqual(s.display[0].rstrip(), "abbbbc")
        self.assertEqual(s.display[1].rstrip(), "\u2551\u2551\u2551|")

    def test_private_restore_sets_no_margins(self):
        s = screen_after(b"\x1b[?1036r\x1b[3;1Hx")
        self.assertEqual(s.display[2].rstrip(), "x")

    def test_changed_and_drawn_cells(self):
        before = snapshot(screen_after(b""))
        after = snapshot(screen_after(b"\x1b[44m  \x1b[40m  \x1b[mab"))
        self.assertEqual(changed_cells(before, after), 6)  # black spaces differ from default
        self.assertEqual(drawn_cells(after), 4)  # ...but look blank


class Floor(unittest.TestCase):
    def floor(self, before, after, cols=20, rows=3):
        a = screen_after(before, cols, rows)
        cursor, attrs = (a.cursor.x, a.cursor.y), a.cursor.attrs
        b = screen_after(before + after, cols, rows)
        return floor_bytes(snapshot(a), snapshot(b), cursor, attrs)

    def test_cells_motion_and_colour_of_known_changes(self):
        cases = [
            ("nothing changed", b"ab", b"\x1b[1;1Hab", 0),
            ("text where the cursor is", b"ab", b"cd", 2),
            ("a colour change", b"ab", b"\x1b[44mc", 6),  # ESC[44m c
            ("one row down, same column", b"ab\x1b[1;1H", b"\x1b[2;1Hx", 2),  # LF x
            ("a far cell", b"", b"\x1b[3;15Hx", 8),  # ESC[3;15H x
            ("a repeated cell", b"", b"xxxxxxxxxx", 5),  # x ESC[9b
            ("a short gap rewritten", b"abcd\x1b[1;1H", b"X\x1b[1;4HY", 4),  # X b c Y
        ]
        for name, before, after, want in cases:
            with self.subTest(name):
                self.assertEqual(self.floor(before, after), want)


STRACE_LOG = """\
100 1700000000.000100 write(4</dev/tty>, "\\33[H", 3) = 3
100 1700000000.000200 write(7</memfd:textui-frame (deleted)>, "x", 1) = 1
100 1700000000.000300 poll([{fd=3</dev/tty>, events=POLLIN}], 2, -1 <unfinished ...>
101 1700000000.000350 write(1</dev/pts/9>, "y", 1) = 1
100 1700000000.000400 <... poll resumed>) = 1 ([{fd=3, revents=POLLIN}])
100 1700000000.000500 read(3</dev/tty>, "", 4096) = -1 EAGAIN (Resource temporarily unavailable)
100 1700000000.000600 read(3</dev/tty>, "\\33[B", 4096) = 3
100 1700000000.000700 +++ exited with 0 +++
"""


class StraceLog(unittest.TestCase):
    def setUp(self):
        fd, self.path = tempfile.mkstemp()
        with os.fdopen(fd, "w") as f:
            f.write(STRACE_LOG)

    def tearDown(self):
        os.unlink(self.path)

    def test_calls_with_their_results_also_when_resumed(self):
        calls = read_strace(self.path)
        self.assertEqual([c.name for c in calls], ["write", "write", "poll", "write", "read", "read"])
        self.assertEqual(calls[2].result, 1)
        self.assertEqual([c.result for c in calls[4:]], [-1, 3])

    def test_only_writes_to_the_terminal_count(self):
        calls = read_strace(self.path)
        writes = terminal_writes(calls, "/dev/pts/9", 0, 2e9)
        self.assertEqual([c.fd_path for c in writes], ["/dev/tty", "/dev/pts/9"])
        self.assertEqual(terminal_writes(calls, "/dev/pts/9", 1700000000.0003, 2e9), writes[1:])


class ProgramInPty(unittest.TestCase):
    def test_bytes_cells_and_keys_of_a_known_program(self):
        # Switches to application cursor keys, then answers each key with 3 cells of "#".
        script = ("import os,sys\n"
                  "os.system('stty raw -echo')\n"
                  "sys.stdout.write('\\x1b[?1hready'); sys.stdout.flush()\n"
                  "while True:\n"
                  "    k = os.read(0, 16)\n"
                  "    if k != b'\\x1bOB': break\n"
                  "    sys.stdout.write('\\r\\n#\\x1b[2b'); sys.stdout.flush()\n")
        p = PtyProgram([sys.executable, "-c", script], 20, 5)
        try:
            first = p.first_frame()
            self.assertEqual(first.data, b"\x1b[?1hready")
            answer = p.key("Down")
            self.assertEqual(answer.data, b"\r\n#\x1b[2b")
            self.assertEqual(answer.cells, 3)
            self.assertIsNotNone(answer.latency)
        finally:
            p.close()


if __name__ == "__main__":
    unittest.main()
