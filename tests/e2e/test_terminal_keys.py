"""The terminal device in tmux: terminal key sequences, mouse reports and pastes arrive as
the PC codes an enhanced BIOS stores (keyprobe prints each one numbered)."""

import os
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "keyprobe")

# (how it is typed, what tmux sends: key name, literal text or raw bytes) -> printed lines.
KEYS = [
    ("a", ["0x1E61 'a'"]),
    ("Z", ["0x2C5A 'Z'"]),
    ("Enter", ["0x1C0D Enter"]),
    ("Escape", ["0x011B Esc"]),
    ("BSpace", ["0x0E08 Backspace"]),
    (b"\x08", ["0x0E08 Backspace"]),
    ("Tab", ["0x0F09 Tab"]),
    ("BTab", ["0x0F00 Shift-Tab"]),
    ("C-a", ["0x1E01 Ctrl-A"]),
    ("C-c", ["0x2E03 Ctrl-C"]),
    ("C-s", ["0x1F13 Ctrl-S"]),
    ("C-q", ["0x1011 Ctrl-Q"]),
    ("M-m", ["0x3200 Alt-M", "mouse off"]),
    ("M-m", ["0x3200 Alt-M", "mouse on"]),
    ("M-x", ["0x2D00 Alt-X"]),
    ("M-1", ["0x7800 Alt-1"]),
    (b"\x1b\x1b", ["0x011B Esc", "0x011B Esc"]),
    ("Up", ["0x48E0 Grey-Up"]),
    ("Down", ["0x50E0 Grey-Down"]),
    ("Left", ["0x4BE0 Grey-Left"]),
    ("Right", ["0x4DE0 Grey-Right"]),
    ("Home", ["0x47E0 Grey-Home"]),
    ("End", ["0x4FE0 Grey-End"]),
    ("PPage", ["0x49E0 Grey-PgUp"]),
    ("NPage", ["0x51E0 Grey-PgDn"]),
    ("IC", ["0x52E0 Grey-Ins"]),
    ("DC", ["0x53E0 Grey-Del"]),
    ("C-End", ["0x75E0 Grey-Ctrl-End"]),
    ("C-Up", ["0x8DE0 Grey-Ctrl-Up"]),
    ("M-Left", ["0x9B00 Alt-Left"]),
    ("M-Up", ["0x9800 Alt-Up"]),
    ("C-PPage", ["0x84E0 Grey-Ctrl-PgUp"]),
    ("M-0", ["0x8100 Alt-0"]),
    ("KP7", ["0x4737 0x4737"]),
    ("KP.", ["0x532E 0x532E"]),
    ("F1", ["0x3B00 F1"]),
    ("F4", ["0x3E00 F4"]),
    ("F5", ["0x3F00 F5"]),
    ("F10", ["0x4400 F10"]),
    ("F11", ["0x8500 F11"]),
    ("F12", ["0x8600 F12"]),
    ("S-F1", ["0x5400 Shift-F1"]),
    ("S-F11", ["0x8700 Shift-F11"]),
    ("C-F2", ["0x5F00 Ctrl-F2"]),
    ("C-F12", ["0x8A00 Ctrl-F12"]),
    ("M-F3", ["0x6A00 Alt-F3"]),
    ("M-F11", ["0x8B00 Alt-F11"]),
    ("KPEnter", ["0xE00D KP-Enter"]),
    ("KP/", ["0xE02F KP-/"]),
    ("KP*", ["0x372A KP-*"]),
    (("literal", "é"), ["0x0082 'é'"]),
    (("literal", "\u2500"), ["0x00C4 '─'"]),
    (("literal", "€q"), ["0xE200 Not-In-Page (a character code page 437 lacks)", "0x1071 'q'"]),
    # Other terminals' forms, as raw bytes.
    (b"\x1b[[A", ["0x3B00 F1"]),  # Linux console
    (b"\x1b[25~", ["0x5600 Shift-F3"]),  # Linux console, rxvt
    (b"\x1b[8^", ["0x75E0 Grey-Ctrl-End"]),  # rxvt
    (b"\x1bOa", ["0x8DE0 Grey-Ctrl-Up"]),  # rxvt
    (b"\x1b[1;5P", ["0x5E00 Ctrl-F1"]),
    (b"\x1b[27;5;9~", ["0x9400 Ctrl-Tab"]),  # xterm modifyOtherKeys
    (b"\x1b[99;9z\x1b]0;x\x07\x1b[?6cq", ["0x1071 'q'"]),  # unknown sequences swallowed
    # Mouse: SGR and the legacy encoding; press alone reports nothing.
    (b"\x1b[<0;11;4M\x1b[<0;11;4m", ["click left 10,3"]),
    (b"\x1b[<2;80;25M\x1b[<2;80;25m", ["click right 79,24"]),
    (b"\x1b[M +%\x1b[M#+%", ["click left 10,4"]),
    (b"\x1b[<0;90;4m\x1b[<0;5;30mq", ["0x1071 'q'"]),  # beyond the 80x25 screen
]


def send(p, how):
    if isinstance(how, bytes):
        p.send_hex(how)
    elif isinstance(how, tuple):
        p.send_literal(how[1])
    else:
        p.send(how)


def expect_lines(p, n, lines, what):
    """Waits until event n+1.. shows the lines (event lines are numbered, others are not)."""
    want = []
    for ln in lines:
        if ln.startswith("mouse "):
            want.append(ln)
        else:
            n += 1
            want.append(f"#{n} " + ("" if ln.startswith("click") else "key ") + ln)

    def shown(rows):
        text = [r.rstrip() for r in rows if r.strip()]
        return text[-len(want):] == want

    try:
        p.wait_for(shown, what=f"{what!r} -> {want}")
    except AssertionError as e:
        raise AssertionError(f"{what!r}: {e}") from None
    return n


def test_keys():
    with Pane(PROBE, 80, 25) as p:
        p.wait_text("keyprobe")
        n = 0
        for how, lines in KEYS:
            send(p, how)
            n = expect_lines(p, n, lines, how)
        p.send("C-x")
        p.send("C-x")
        assert p.wait_exit() == 0


def mouse_flag(p):
    return p._tmux("display-message", "-p", "#{mouse_standard_flag}#{mouse_sgr_flag}").strip()


def test_mouse_off_leaves_the_mouse_to_the_terminal():
    with Pane(PROBE, 80, 25) as p:
        p.wait_text("keyprobe")
        assert mouse_flag(p) == "11", "mouse reporting requested at start"
        p.send("M-m")
        p.wait_text("mouse off")
        assert mouse_flag(p) == "00", "mouse reporting still on after Alt-M"
        p.send_hex(b"\x1b[<0;3;3M\x1b[<0;3;3m")
        p.send("z")
        n = expect_lines(p, 1, ["0x2C7A 'z'"], "click while off, then z")
        p.send("M-m")
        p.wait_text("mouse on")
        assert mouse_flag(p) == "11"
        p.send_hex(b"\x1b[<0;3;3M\x1b[<0;3;3m")
        expect_lines(p, n + 1, ["click left 2,2"], "click while on")


def paste(p, text):
    p._tmux("set-buffer", "-b", "probe", text)
    p._tmux("paste-buffer", "-p", "-b", "probe")


def test_paste_is_characters_only_when_welcome():
    with Pane(PROBE + " --paste", 80, 25) as p:
        p.wait_text("keyprobe")
        paste(p, "hi\ré\x1b")
        expect_lines(p, 0, ["0x2368 'h'", "0x1769 'i'", "0x0082 'é'"], "welcome paste")
    with Pane(PROBE, 80, 25) as p:
        p.wait_text("keyprobe")
        paste(p, "x\ry")
        p.send("z")
        expect_lines(p, 0, ["0x2C7A 'z'"], "unwelcome paste dropped, then z")


def test_escdelay_and_lone_esc():
    """A lone Esc comes after ESCDELAY, not before; an Alt key sent as one write stays one."""
    with Pane(PROBE, 80, 25, env={"ESCDELAY": "400"}) as p:
        p.wait_text("keyprobe")
        p.send("Escape")
        time.sleep(0.15)
        assert not any("Esc" in r for r in p.rows()), "Esc delivered before ESCDELAY"
        expect_lines(p, 0, ["0x011B Esc"], "Esc after ESCDELAY")
        p.send("M-m")
        expect_lines(p, 1, ["0x3200 Alt-M", "mouse off"], "Alt-M")


def test_ctrl_z_as_key():
    with Pane(PROBE, 80, 25, env={"TEXTUI_CTRL_Z": "key"}) as p:
        p.wait_text("keyprobe")
        p.send("C-z")
        expect_lines(p, 0, ["0x2C1A Ctrl-Z"], "Ctrl-Z as a key")


# Starts the program with SIGTSTP ignored, as the foreground process group of its own, so that
# a stop would really stop it (an orphaned process group would never stop).
NO_JOB_CONTROL = """
import os, signal, subprocess, sys
signal.signal(signal.SIGTSTP, signal.SIG_IGN)
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
def own_group():
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpid())
sys.exit(subprocess.call([sys.argv[1]], preexec_fn=own_group))
"""


def test_ctrl_z_without_job_control_does_nothing():
    """Started with SIGTSTP ignored, the program must not stop: nothing could resume it."""
    command = f"{shlex.quote(sys.executable)} -c {shlex.quote(NO_JOB_CONTROL)} {PROBE}"
    with Pane(command, 80, 25) as p:
        p.wait_text("keyprobe")
        p.send("C-z")
        p.send("a")
        expect_lines(p, 0, ["0x1E61 'a'"], "Ctrl-Z ignored, then a")


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
