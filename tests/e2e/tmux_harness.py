"""Drives a real program in a tmux pane the way a user would: keys are sent one at a time,
each only after the screen shows the effect of the one before, and the screen is read back
with capture-pane. Every test gets its own tmux server (private socket), so nothing leaks
between tests or into the user's tmux."""

import os
import re
import shlex
import subprocess
import sys
import time
import uuid

DEFAULT_TIMEOUT = 10.0


class Pane:
    def __init__(self, command, width=80, height=25, env=None, cwd=None):
        self.socket = "textui-e2e-" + uuid.uuid4().hex[:12]
        self.width, self.height = width, height
        envs = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        envs.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in envs.items())
        # remain-on-exit keeps the dead pane so its exit status can be read.
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y", str(height),
                   "-c", cwd or os.getcwd(), f"env {exports} {command}")
        self._tmux("set-option", "-g", "remain-on-exit", "on")
        self._tmux("set-option", "-g", "status", "off")
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True).stdout

    # --- reading the screen
    def rows(self):
        """The pane's text, one string per row, padded to the pane width."""
        out = self._tmux("capture-pane", "-p", "-J" if False else "-N")
        lines = out.split("\n")[: self.height]
        lines += [""] * (self.height - len(lines))
        return [ln.ljust(self.width) for ln in lines]

    def rows_with_escapes(self):
        """capture-pane -e: the text with SGR escapes for colours."""
        return self._tmux("capture-pane", "-p", "-e", "-N").split("\n")[: self.height]

    def text(self):
        return "\n".join(self.rows())

    def wait_for(self, predicate, timeout=DEFAULT_TIMEOUT, what="condition"):
        """Polls the screen until predicate(rows) is true; raises with the screen on timeout."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.rows()
            if predicate(rows):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; screen:\n" + "\n".join(rows))
            time.sleep(0.02)

    def wait_text(self, needle, timeout=DEFAULT_TIMEOUT):
        return self.wait_for(lambda rows: any(needle in r for r in rows), timeout, repr(needle))

    def wait_change(self, before, timeout=DEFAULT_TIMEOUT, what="the screen to change"):
        return self.wait_for(lambda rows: rows != before, timeout, what)

    # --- typing
    def send(self, *keys):
        """tmux key names ("Enter", "Escape", "C-End", "F11", "M-m") or literal text with -l."""
        self._tmux("send-keys", *keys)

    def send_literal(self, text):
        self._tmux("send-keys", "-l", text)

    def send_hex(self, data: bytes):
        self._tmux("send-keys", "-H", *[f"{b:02x}" for b in data])

    def key_and_wait(self, key, expect=None, timeout=DEFAULT_TIMEOUT):
        """Sends one key, then waits until the screen changed (or shows expect)."""
        before = self.rows()
        self.send(key)
        if expect is not None:
            return self.wait_text(expect, timeout)
        return self.wait_change(before, timeout, f"the effect of {key}")

    def resize(self, width, height):
        self.width, self.height = width, height
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    # --- colours (PC attributes read back from the pane)
    def cells(self):
        """The pane as rows of (character, PC attribute) cells, from capture-pane -e."""
        return parse_sgr_rows(self.rows_with_escapes(), self.width, self.height)

    def pens(self):
        """The pane as rows of (character, Pen) cells: colours as tmux keeps them."""
        return parse_pen_rows(self.rows_with_escapes(), self.width, self.height)

    def attr_rows(self, x=1, y=1, w=0, h=0):
        """PC attributes as two hex digits per cell, one string per row, of the 1-based
        rectangle (width or height 0: to the edge), like the unit tests' attribute pictures."""
        return [
            "".join(f"{a:02X}" for _, a in row[x - 1: (x - 1 + w) if w else None])
            for row in self.cells()[y - 1: (y - 1 + h) if h else None]
        ]

    def background_rows(self, x=1, y=1, w=0, h=0):
        """Background colours only, one hex digit per cell: what a blank cell shows (a
        terminal need not keep a blank's foreground)."""
        return [r[0::2] for r in self.attr_rows(x, y, w, h)]

    def text_rows(self, x=1, y=1, w=0, h=0):
        """The text of the 1-based rectangle, one string per row."""
        return [r[x - 1: (x - 1 + w) if w else None]
                for r in self.rows()[y - 1: (y - 1 + h) if h else None]]

    # --- the mouse
    def click(self, col, row, button="left"):
        """A press and release at the 1-based cell, as an xterm reports it (SGR encoding)."""
        b = {"left": 0, "middle": 1, "right": 2}[button]
        self.send_hex(f"\x1b[<{b};{col};{row}M".encode())
        self.send_hex(f"\x1b[<{b};{col};{row}m".encode())

    def all_text(self):
        """Everything the pane showed, its scrolled-off history included (tmux's message on a
        dead pane can push the last lines off the screen)."""
        return self._tmux("capture-pane", "-p", "-S", "-")

    def terminal_modes(self):
        """What the program left set in the terminal: alternate screen, cursor shown, mouse
        reporting (tmux's pane flags, readable after the program ended)."""
        out = self._tmux("display-message", "-p",
                         "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag}")
        alt, cursor, mouse, sgr = (out.split() + ["?"] * 4)[:4]
        return {"alternate_screen": alt, "cursor_shown": cursor, "mouse_any": mouse,
                "mouse_sgr": sgr}

    # --- the process
    def pid(self):
        return int(self._tmux("display-message", "-p", "#{pane_pid}").strip())

    def dead(self):
        return self._tmux("display-message", "-p", "#{pane_dead}").strip() == "1"

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the program ended; returns its exit status (or -signal)."""
        deadline = time.monotonic() + timeout
        while not self.dead():
            if time.monotonic() > deadline:
                raise AssertionError("program did not exit; screen:\n" + self.text())
            time.sleep(0.02)
        status = self._tmux("display-message", "-p", "#{pane_dead_status}").strip()
        signal = self._tmux("display-message", "-p", "#{pane_dead_signal}").strip()
        if signal and signal != "0":
            return -int(signal)
        return int(status or 0)

    def wait_exit_status(self, timeout=DEFAULT_TIMEOUT):
        """The exit status of a command started through tty_checked, which prints it: tmux
        does not always learn the status of a pane's process (#{pane_dead_status} can stay
        empty after the pane died)."""
        deadline = time.monotonic() + timeout
        while True:
            m = re.search(r"EXIT-STATUS=(\d+)", self.all_text())
            if m:
                return int(m.group(1))
            if time.monotonic() > deadline:
                raise AssertionError("program did not exit; screen:\n" + self.text())
            time.sleep(0.02)

    def close(self):
        self._tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def build_dir():
    """The build whose bin/ holds the programs (tests/e2e/run passes it)."""
    return os.path.abspath(os.environ.get("TEXTUI_BUILD", "build"))


# PC colour of each ANSI colour index 0-7 (ANSI 1 red is PC 4, ANSI 4 blue is PC 1, ...).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def _pc_colour(index):
    return ANSI_TO_PC[index & 7] + (index & 8)


class Pen:
    """What tmux reports for a cell: its colours as tmux keeps them (None the terminal's
    default, an int an indexed colour 0-255, "RRGGBB" a 24-bit one) and its styles."""
    __slots__ = ("fg", "bg", "bold", "blink", "reverse", "underline", "dim")

    def __init__(self):
        self.fg = self.bg = None
        self.bold = self.blink = self.reverse = self.underline = self.dim = False

    def copy(self):
        c = Pen()
        for name in Pen.__slots__:
            setattr(c, name, getattr(self, name))
        return c

    def apply(self, params):
        """The pen after an SGR of these parameters."""
        k = 0
        while k < len(params):
            p = params[k]
            if p == 0:
                self.__init__()
            elif p == 1:
                self.bold = True
            elif p == 2:
                self.dim = True
            elif p == 22:
                self.bold = self.dim = False
            elif p in (4, 24):
                self.underline = p == 4
            elif p in (5, 25):
                self.blink = p == 5
            elif p in (7, 27):
                self.reverse = p == 7
            elif 30 <= p <= 37 or 90 <= p <= 97:
                self.fg = p - 30 if p < 90 else p - 90 + 8
            elif 40 <= p <= 47 or 100 <= p <= 107:
                self.bg = p - 40 if p < 100 else p - 100 + 8
            elif p in (39, 49):
                setattr(self, "fg" if p == 39 else "bg", None)
            elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
                setattr(self, "fg" if p == 38 else "bg", params[k + 2])
                k += 2
            elif p in (38, 48) and k + 4 < len(params) and params[k + 1] == 2:
                rgb = "".join(f"{v:02X}" for v in params[k + 2:k + 5])
                setattr(self, "fg" if p == 38 else "bg", rgb)
                k += 4
            k += 1


def parse_pen_rows(lines, width, height):
    """capture-pane -e output -> rows of (character, Pen). Cells past a line's captured end
    (tmux leaves out trailing blanks a terminal cleared with its own colour) are (" ", None):
    tmux does not say their colour."""
    rows = []
    # tmux writes a colour only where it changes, from one line into the next as well.
    pen = Pen()
    for line in list(lines)[:height]:
        row = []
        i = 0
        while i < len(line):
            if line.startswith("\x1b[", i):
                end = i + 2
                while end < len(line) and not ("@" <= line[end] <= "~"):
                    end += 1
                if end < len(line) and line[end] == "m":
                    pen.apply([int(p) if p.isdigit() else 0 for p in line[i + 2:end].split(";")])
                i = end + 1
                continue
            row.append((line[i], pen.copy()))
            i += 1
        row += [(" ", None)] * (width - len(row))
        rows.append(row[:width])
    rows += [[(" ", None)] * width for _ in range(height - len(rows))]
    return rows


def parse_sgr_rows(lines, width, height):
    """capture-pane -e output -> rows of (character, PC attribute): foreground in bits 0-3,
    background in bits 4-6, blink in bit 7; the terminal's default colours (and colours
    beyond the sixteen) count as light grey on black, and bold on a dark colour as its
    bright form; so do cells past a line's captured end."""
    def attr(pen):
        if pen is None:
            return 0x07
        f = 7 if not isinstance(pen.fg, int) or pen.fg > 15 else _pc_colour(pen.fg)
        b = 0 if not isinstance(pen.bg, int) or pen.bg > 15 else _pc_colour(pen.bg)
        if pen.bold and f < 8:
            f += 8
        if pen.reverse:
            f, b = b, f
        return ((b & 7) << 4) | f | (0x80 if pen.blink else 0)

    return [[(ch, attr(pen)) for ch, pen in row]
            for row in parse_pen_rows(lines, width, height)]


def tty_checked(command):
    """command run so that afterwards the line "TTY-RESTORED" shows when the terminal modes
    (stty) are back as they were, then "EXIT-STATUS=N" with the command's exit status (for
    wait_exit_status); then the shell waits for a line, so that terminal_modes reads what the
    command left (tmux may change the flags of a pane whose process ended)."""
    return ("sh -c 's=$(stty -g); " + command +
            "; rc=$?; [ \"$(stty -g)\" = \"$s\" ] && echo TTY-RESTORED; "
            "echo EXIT-STATUS=$rc; read _; exit $rc'")


def expect_exit_restored(p, status):
    """The program in a tty_checked pane ended with status and gave the terminal back: its
    modes, the normal screen, the cursor shown, no mouse reporting."""
    got = p.wait_exit_status()
    assert got == status, f"exit status {got}, expected {status}"
    p.wait_for(lambda _: "TTY-RESTORED" in p.all_text(), what="the terminal modes restored")
    modes = p.terminal_modes()
    assert (modes["alternate_screen"], modes["cursor_shown"], modes["mouse_any"]) == (
        "0", "1", "0"), modes


def skip(reason):
    """Ends the calling test as skipped: a skip under pytest; run as a script, a line that says
    so, after which the test returns."""
    if "pytest" in sys.modules:
        import pytest
        pytest.skip(reason)
    print(f"skipped: {reason}")


def run_cases(label, cases, run):
    """Runs run(*case) for each case (its first item names it), printing ok or FAIL with the
    reason; the exit status for the test runner: 1 when any case failed."""
    failed = 0
    for case in cases:
        try:
            run(*case)
            print(f"ok   {label}: {case[0]}")
        except AssertionError as e:
            failed += 1
            print(f"FAIL {label}: {case[0]}\n{e}")
    return 1 if failed else 0


def expect_rows(what, got, want):
    """Compares two pictures (lists of rows); on a mismatch raises with both sides."""
    if got != want:
        def show(rows):
            return "\n".join(f"  |{r}|" for r in rows)
        raise AssertionError(f"{what} differs\ngot:\n{show(got)}\nwant:\n{show(want)}")
