"""What the terminal device sends, read from a pseudo terminal of its own: the first frame and
the exit in one write each, synchronized output only where the terminal says it has it, a long
paste read in pieces (memory stays put, the next key is answered at once), and TERM=vt100."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_harness import PtyProgram  # noqa: E402
from tmux_harness import build_dir, skip  # noqa: E402

BIN = os.path.join(build_dir(), "bin")
MENUDEMO = os.path.join(BIN, "menudemo")
WINDEMO = os.path.join(BIN, "windemo")
ENV = {"FORMS": BIN}
DOWN, ESC = b"\x1b[B", b"\x1b"
SYNC_QUERY, SYNC_ON, SYNC_OFF = b"\x1b[?2026$p", b"\x1b[?2026h", b"\x1b[?2026l"


def tty_writes(log):
    """The bytes of each write() to /dev/tty in an strace log, in order."""
    fds, writes = set(), []
    for line in open(log, encoding="latin-1"):
        m = re.search(r'openat\(AT_FDCWD, "/dev/tty", O_WRONLY[^)]*\) = (\d+)', line)
        if m:
            fds.add(m.group(1))
        m = re.search(r'close\((\d+)\)', line)
        if m:
            fds.discard(m.group(1))
        m = re.search(r'write\((\d+), "((?:[^"\\]|\\.)*)"', line)
        if m and m.group(1) in fds:
            data = m.group(2).encode("latin-1").decode("unicode_escape").encode("latin-1")
            writes.append(data)
    return writes


def test_first_frame_and_exit_in_one_write_each():
    if shutil.which("strace") is None:
        skip("no strace")
        return
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        argv = ["strace", "-f", "-qq", "-s", "100000", "-e", "trace=openat,write,close", "-o", log,
                MENUDEMO]
        # The leak checker cannot run under strace.
        env = dict(ENV, ASAN_OPTIONS="detect_leaks=0")
        with PtyProgram(argv, env=env) as p:
            p.wait_output(b"GOUT")
            time.sleep(0.3)
            p.write(ESC)
            assert p.wait(10) == 0
        writes = tty_writes(log)
    # The first frame, the frame that takes the bar away, the exit.
    first, last = writes[0], writes[-1]
    assert len(writes) == 3, [w[:60] for w in writes]
    assert b"GOUT" in first and first.count(b"\x1b[2J") == 1, first
    # The menu bar waits with the cursor hidden: hidden once, never shown.
    assert first.count(b"\x1b[?25l") == 1 and b"\x1b[?25h" not in first, first
    for seq in (b"\x1b[?1049l", b"\x1b[?25h", b"\x1b[?1006l", b"\x1b[?2004l"):
        assert last.count(seq) == 1, (seq, last)


def menudemo(env=None):
    full = dict(ENV)
    full.update(env or {})
    return PtyProgram([MENUDEMO], env=full)


def test_synchronized_output_once_the_terminal_says_so():
    with menudemo() as p:
        # The first frame is not held for the answer: the query comes with it.
        end = p.wait_output(b"GOUT")
        assert SYNC_QUERY in p.output()[:end]
        assert SYNC_ON not in p.output()
        p.write(b"\x1b[?2026;2$y")  # supported, reset
        mark = len(p.output())
        p.write(DOWN)  # the reply was no key: the bar is still there and opens its pull-down
        p.wait_output(b"Patient", mark)
        # A frame in one write the terminal reads whole cannot tear: it is not bracketed.
        assert SYNC_ON not in p.output()[mark:], p.output()[mark:]
    # A frame of every cell in its own colours (some 16 KB) is.
    with PtyProgram([os.path.join(build_dir(), "bin", "termprobe")]) as p:
        p.wait_output(b"termprobe ready")
        p.write(b"\x1b[?2026;2$y")
        mark = len(p.output())
        p.write(b"f")
        p.wait_output(b"filled", mark)
        end = p.wait_output(SYNC_OFF, mark)
        frame = p.output()[mark:end]
        assert frame.startswith(SYNC_ON) and len(frame) > 4096, frame[:200]
    with menudemo() as p:  # silent, as Debian's tmux 3.3a is
        p.wait_output(b"GOUT")
        mark = len(p.output())
        p.write(DOWN)
        p.wait_output(b"Patient", mark)
        assert SYNC_ON not in p.output()
    with menudemo({"TEXTUI_SYNC": "0"}) as p:
        p.wait_output(b"GOUT")
        assert SYNC_QUERY not in p.output()
        p.write(b"\x1b[?2026;1$y")
        mark = len(p.output())
        p.write(DOWN)
        p.wait_output(b"Patient", mark)
        assert SYNC_ON not in p.output()
    with menudemo() as p:  # an answer of "not recognised" (0) or "permanently off" (4)
        p.wait_output(b"GOUT")
        p.write(b"\x1b[?2026;0$y\x1b[?2026;4$y")
        mark = len(p.output())
        p.write(DOWN)
        p.wait_output(b"Patient", mark)
        assert SYNC_ON not in p.output()


# The largest frame sent without the bracket (TERM_SYNC_MIN_BYTES): a pty passes 2048 bytes of
# one write to the terminal's first read.
SYNC_EDGE = 2048
SYNC_MARKS = len(SYNC_ON) + len(SYNC_OFF)


def run_frame(cells, cols):
    """termprobe's frame of a run of cells once the terminal has said it has synchronized
    output: its bytes without the marks, or None when it was not bracketed."""
    with PtyProgram([os.path.join(BIN, "termprobe"), "--run", str(cells)], cols=cols) as p:
        p.wait_output(b"termprobe ready")
        p.write(b"\x1b[?2026;2$y")
        mark = len(p.output())
        p.write(b"r")
        end = p.wait_output(b"#end#", mark)
        if SYNC_ON not in p.output()[mark:end]:
            return None
        return p.wait_output(SYNC_OFF, mark) - mark - SYNC_MARKS


def test_synchronized_output_brackets_only_frames_over_what_one_read_takes():
    # Within a row each cell of the run is one byte: from a bracketed frame, the run whose
    # frame is one byte over the edge, then one cell less. A row's end may jump over the edge:
    # another width then.
    for cols in (132, 121):
        cells = 2000
        for _ in range(8):
            size = run_frame(cells, cols)
            if size == SYNC_EDGE + 1:
                assert run_frame(cells - 1, cols) is None, cells
                return
            cells += 64 if size is None else SYNC_EDGE + 1 - size
    raise AssertionError(f"no run of cells makes a frame of {SYNC_EDGE + 1} bytes")


def rss_kb(pid, field="VmRSS"):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(field + ":"):
            return int(line.split()[1])
    raise AssertionError(f"no {field}")


def test_long_paste_keeps_memory_and_the_next_key_is_answered():
    with PtyProgram([WINDEMO]) as p:
        p.wait_output(b"\xe2\x95\x90")  # the windows are drawn; the line input waits
        time.sleep(0.3)
        pid = p.proc.pid
        idle = rss_kb(pid)
        chunk = b"1" * 65536
        p.write(b"\x1b[200~")
        for _ in range(64 * 1024 * 1024 // len(chunk)):
            p.write(chunk)
        p.write(b"\x1b[201~")
        # Ctrl-End clears the field: the screen shows it at once after the paste.
        mark = len(p.output())
        start = time.monotonic()
        p.write(b"\x1b[1;5F")
        p.wait_output(b"\x1b[", mark, timeout=5)
        answered = time.monotonic() - start
        peak = rss_kb(pid, "VmHWM")
        print(f"64 MB paste: resident {idle} kB idle, peak {peak} kB; next key after "
              f"{answered * 1000:.0f} ms")
        assert peak - idle < 4096, (idle, peak)
        assert answered < 0.5, answered


def test_vt100_draws_with_the_line_set():
    """vt100: no colours, no erase in colour; lines through the alternate character set on a
    non-UTF-8 locale. The pull-down opens and the program ends cleanly."""
    env = dict(ENV, TERM="vt100", LANG="C", LC_ALL="C")
    with PtyProgram([MENUDEMO], env=env) as p:
        p.wait_output(b"GOUT")
        assert b"\x1b[3" not in p.output(), "no colours on a VT100"
        mark = len(p.output())
        p.write(DOWN)
        p.wait_output(b"Patient", mark)
        assert b"\x0elqq" in p.output(), "lines through SO and acsc"
        p.write(ESC)
        time.sleep(0.1)
        p.write(ESC)
        assert p.wait(10) == 0
        assert p.restored()


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
