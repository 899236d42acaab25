"""A program in a pseudo-terminal of its own, driven like a user at an xterm: keys go in as
xterm sends them, every byte the program sends is timed and then fed to a pyte screen, so a
figure can be read from the byte stream and from the screen it draws. The emulator runs only
after an answer's last byte, so its time is never charged to a program that writes a frame in
many pieces."""

import os
import select
import sys
import time

import pyte

from floor import floor_bytes

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import pty_harness  # noqa: E402

TERM = "xterm-256color"
# pyte keeps private modes shifted left by 5: DECCKM (1) is application cursor keys, 1000
# reports mouse buttons, 1006 in the SGR encoding.
DECCKM = 1 << 5
MOUSE_BUTTONS = 1000 << 5
MOUSE_SGR = 1006 << 5
SYNC_QUERY = b"\x1b[?2026$p"
SYNC_REPLY = b"\x1b[?2026;2$y"  # known, reset
KEYS_QUERY = b"\x1b[?u"
KEYS_REPLY = b"\x1b[?0u"  # the progressive keyboard protocol, no flags pushed yet
KEYS_PUSH = b"\x1b[>1u"  # its flag 1: Esc comes as CSI 27 u
ATTRIBUTES_QUERY = b"\x1b[c"
ATTRIBUTES_REPLY = b"\x1b[?62;22c"  # every terminal answers this one

# What an xterm sends for a key, in normal and in application cursor mode.
KEYS = {
    "Down": (b"\x1b[B", b"\x1bOB"),
    "Up": (b"\x1b[A", b"\x1bOA"),
    "Enter": (b"\r", b"\r"),
    "Backspace": (b"\x7f", b"\x7f"),
    "Esc": (b"\x1b", b"\x1b"),
}

# A cell nobody drew: what a cleared terminal shows.
BLANK_BG = ("default", "black")


class Screen(pyte.Screen):
    """pyte's screen with what xterm does beyond it: REP, and XTRESTORE taken for no margins."""

    last_char = None

    def draw(self, data):
        super().draw(data)
        if data:
            self.last_char = data[-1]

    def repeat_last(self, count=1, *args, **kwargs):
        # CSI Pn b: the preceding graphic character Pn more times.
        if self.last_char is not None and not kwargs.get("private"):
            super().draw(self.last_char * max(1, count))

    def set_margins(self, *args, **kwargs):
        # CSI ? Pm r restores private modes (xterm's XTRESTORE); it sets no margins.
        if not kwargs.get("private"):
            super().set_margins(*args)


class ByteStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


def snapshot(screen):
    return [[screen.buffer[y][x] for x in range(screen.columns)] for y in range(screen.lines)]


def changed_cells(before, after):
    return sum(a != b for row_a, row_b in zip(before, after) for a, b in zip(row_a, row_b))


def drawn_cells(snap):
    """Cells that look different from a blank terminal."""
    return sum(not (c.data == " " and c.bg in BLANK_BG and not c.reverse)
               for row in snap for c in row)


class Answer:
    """The bytes a program sent in answer to one key, and when."""

    def __init__(self, data, t_sent, t_first, t_last, cells, floor=None):
        self.data, self.t_sent, self.t_first, self.t_last, self.cells, self.floor = (
            data, t_sent, t_first, t_last, cells, floor)

    @property
    def latency(self):  # key sent to the answer's last byte
        return (self.t_last - self.t_sent) if self.data else None

    @property
    def first_byte(self):
        return (self.t_first - self.t_sent) if self.data else None


class PtyProcess(pty_harness.PtyProcess):
    """A program started in a pty of its own, which is its controlling terminal, without
    textui's settings from this environment; read only when asked, so that no reader
    competes with the timing."""

    def __init__(self, argv, cols=80, rows=25, env=None):
        environ = pty_harness.pty_environ(
            {"TERM": TERM, "COLUMNS": str(cols), "LINES": str(rows), **(env or {})},
            strip_textui=True)
        super().__init__(argv, environ, cols, rows, session="ctty", keep_slave=False)

    def proc(self, name):
        """The text of /proc/PID/name, empty once the process is gone."""
        try:
            with open(f"/proc/{self.pid}/{name}") as f:
                return f.read()
        except OSError:
            return ""

    def kb(self, name, field):
        """A figure in kB from /proc/PID/status or smaps_rollup (VmHWM, VmRSS, Pss)."""
        for line in self.proc(name).splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
        return None

    def cpu_ns(self):
        """Time spent on a CPU so far, from the scheduler (nanoseconds)."""
        fields = self.proc("schedstat").split()
        return int(fields[0]) if fields else None

    def close(self):
        """Ends the program (SIGTERM, then SIGKILL), reaps it and closes the pty."""
        self.end()
        self.close_fds()


class PtyProgram(PtyProcess):
    """A PtyProcess whose output is timed and drawn on a pyte screen, driven key by key."""

    def __init__(self, argv, cols=80, rows=25, env=None, sync=False, keys=False):
        self.screen = Screen(cols, rows)
        self.stream = ByteStream(self.screen)
        # sync: answer the query for synchronized output (mode 2026) as a terminal that has
        # it; keys: answer the progressive keyboard protocol's query likewise. Otherwise the
        # terminal is silent, as xterm is about what it lacks.
        self.answers = [(q, a) for q, a, on in ((SYNC_QUERY, SYNC_REPLY, sync),
                                                (KEYS_QUERY, KEYS_REPLY, keys),
                                                (ATTRIBUTES_QUERY, ATTRIBUTES_REPLY, True)) if on]
        self.protocol = False  # the program pushed the keyboard protocol's flag 1
        self.seen = b""  # the tail of the output, so a query split between reads is found
        super().__init__(argv, cols, rows, env)

    def _answer(self, chunk):
        text = self.seen + chunk
        for query, reply in self.answers:
            # A query wholly within the tail was answered with the read before.
            if text.find(query, max(0, len(self.seen) - len(query) + 1)) >= 0:
                os.write(self.master, reply)
        self.protocol = self.protocol or KEYS_PUSH in text
        self.seen = text[-16:]

    def _read(self, quiet, timeout):
        """Reads until `quiet` seconds pass without output (after some came) or `timeout`."""
        data = bytearray()
        t_first = t_last = None
        deadline = time.time() + timeout
        while True:
            now = time.time()
            wait = (t_last + quiet - now) if t_last is not None else (deadline - now)
            wait = min(wait, deadline - now)
            if wait <= 0:
                break
            r, _, _ = select.select([self.master], [], [], wait)
            if not r:
                continue
            chunk = self.read_some()
            now = time.time()
            if not chunk:
                break
            if t_first is None:
                t_first = now
            t_last = now
            data += chunk
            if self.answers:
                self._answer(chunk)
        self.stream.feed(bytes(data))
        return bytes(data), t_first, t_last

    def first_frame(self, quiet=0.2, timeout=5.0):
        before = snapshot(pyte.Screen(self.cols, self.rows))
        data, t_first, t_last = self._read(quiet, timeout)
        return Answer(data, self.t_start, t_first, t_last, changed_cells(before, snapshot(self.screen)))

    def key(self, name_or_bytes, quiet=0.05, timeout=2.0):
        if isinstance(name_or_bytes, bytes):
            seq = name_or_bytes
        elif len(name_or_bytes) == 1:
            seq = name_or_bytes.encode()
        elif name_or_bytes == "Esc" and self.protocol:
            seq = b"\x1b[27u"
        else:
            app = DECCKM in self.screen.mode
            seq = KEYS[name_or_bytes][1 if app else 0]
        before = snapshot(self.screen)
        cursor, attrs = (self.screen.cursor.x, self.screen.cursor.y), self.screen.cursor.attrs
        t_sent = time.time()
        os.write(self.master, seq)
        data, t_first, t_last = self._read(quiet, timeout)
        after = snapshot(self.screen)
        return Answer(data, t_sent, t_first, t_last, changed_cells(before, after),
                      floor_bytes(before, after, cursor, attrs))

    def click_bytes(self, col, row):
        """A left click (press and release) at the 1-based cell, as xterm reports it in the
        mode the program asked for; None when it asked for no mouse reports."""
        if MOUSE_BUTTONS not in self.screen.mode:
            return None
        if MOUSE_SGR in self.screen.mode:
            return f"\x1b[<0;{col};{row}M\x1b[<0;{col};{row}m".encode()
        return bytes([0x1B, 0x5B, 0x4D, 32, 32 + col, 32 + row,
                      0x1B, 0x5B, 0x4D, 35, 32 + col, 32 + row])

    def find(self, text):
        """The 1-based (column, row) where text first shows, or None."""
        for y, line in enumerate(self.screen.display):
            x = line.find(text)
            if x >= 0:
                return x + 1, y + 1
        return None

    def idle(self, seconds):
        return self._read(seconds, seconds)
