"""The terminal device in tmux: the terminal always comes back as it was (modes, cursor,
alternate screen, mouse) after a normal exit, fatal signals and suspending; an idle program
uses no CPU; without a terminal a program says so and ends."""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Pane, build_dir  # noqa: E402

PROBE = os.path.join(build_dir(), "bin", "keyprobe")


def find_pid(root, name="keyprobe", timeout=5.0):
    """The process named name below root (the pane's shell)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        children = {}
        for d in os.listdir("/proc"):
            if not d.isdigit():
                continue
            try:
                with open(f"/proc/{d}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            comm = stat[stat.index("(") + 1:stat.rindex(")")]
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
            children.setdefault(ppid, []).append((int(d), comm))
        todo = [root]
        try:
            with open(f"/proc/{root}/comm") as f:
                if f.read().strip() == name:
                    return root
        except OSError:
            pass
        while todo:
            pid = todo.pop()
            for child, comm in children.get(pid, []):
                if comm == name:
                    return child
                todo.append(child)
        time.sleep(0.05)
    raise AssertionError(f"no {name} process below {root}")


def pane_flags(p):
    out = p._tmux("display-message", "-p",
                  "#{alternate_on} #{cursor_flag} #{mouse_standard_flag} #{mouse_sgr_flag} "
                  "#{keypad_flag}")
    return dict(zip(["alternate", "cursor", "mouse", "sgr", "keypad"], out.split()))


RESTORED = {"alternate": "0", "cursor": "1", "mouse": "0", "sgr": "0", "keypad": "0"}


def checked(command):
    """command in a shell that afterwards says whether stty -g is as before, and its status."""
    return ("sh -c 's=$(stty -g); " + command + "; rc=$?; "
            "[ \"$(stty -g)\" = \"$s\" ] && echo TTY-RESTORED; echo rc=$rc; sleep 60'")


def test_restored_after_exit_and_signals():
    cases = [(None, 0), (signal.SIGTERM, 128 + 15), (signal.SIGHUP, 128 + 1),
             (signal.SIGINT, 128 + 2), (signal.SIGQUIT, 128 + 3), (signal.SIGSEGV, 128 + 11),
             (signal.SIGBUS, 128 + 7), (signal.SIGFPE, 128 + 8), (signal.SIGABRT, 128 + 6)]
    # The sanitizers' own handlers for the faults would run after the device's (the program's
    # handlers are chained) and end the process with their report; here the default acts.
    san = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
           ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0"}
    for sig, rc in cases:
        with Pane(checked(PROBE), 80, 25, env=san) as p:
            p.wait_text("keyprobe")
            running = pane_flags(p)
            assert running["alternate"] == "1" and running["mouse"] == "1", running
            if sig is None:
                p.send("C-x")
                p.send("C-x")
            else:
                os.kill(find_pid(p.pid()), sig)
            rows = p.wait_text(f"rc={rc}")
            assert any("TTY-RESTORED" in r for r in rows), f"{sig}: stty differs\n" + p.text()
            assert pane_flags(p) == RESTORED, f"{sig}: {pane_flags(p)}"


def test_alternate_screen_off():
    with Pane(checked(PROBE), 80, 25, env={"TEXTUI_ALTSCREEN": "0"}) as p:
        p.wait_text("keyprobe")
        assert pane_flags(p)["alternate"] == "0"
        p.send("a")
        p.wait_text("#1 key")
        p.send("C-x")
        p.send("C-x")
        rows = p.wait_text("rc=0")
        assert any("TTY-RESTORED" in r for r in rows), p.text()
        # The program's screen stays on the normal screen, the shell's output below it (the
        # top rows scrolled away).
        assert rows[0].startswith("#3 key 0x2D18 Ctrl-X"), p.text()


def test_suspend_and_resume():
    with Pane("sh -i", 80, 25, env={"PS1": "$ "}) as p:
        p.wait_text("$")
        p.send_literal("s=$(stty -g); " + PROBE)
        p.send("Enter")
        p.wait_text("keyprobe:")
        p.send("a")
        p.wait_text("#1 key")
        p.send("F9")  # a hidden cursor stays hidden after resuming
        p.wait_text("#2 key 0x4300 F9")
        for how in ("key", "signal"):
            if how == "key":
                p.send("C-z")
            else:
                os.kill(find_pid(p.pid()), signal.SIGTSTP)
            p.wait_for(lambda rows: not any("keyprobe:" in r for r in rows),
                       what=f"the shell's screen after Ctrl-Z ({how})")
            assert pane_flags(p)["alternate"] == "0" and pane_flags(p)["mouse"] == "0"
            p.send_literal('[ "$(stty -g)" = "$s" ] && echo SAME-MODES')
            p.send("Enter")
            p.wait_text("SAME-MODES")
            p.send_literal("fg")
            p.send("Enter")
            p.wait_text("#1 key 0x1E61 'a'")  # repainted
            assert pane_flags(p)["mouse"] == "1"
            assert pane_flags(p)["cursor"] == "0", f"cursor shown after resuming ({how})"
        p.send("b")
        p.wait_text("#3 key 0x3062 'b'")
        assert pane_flags(p)["cursor"] == "0", "cursor shown after resuming"
        p.send("C-x")
        p.send("C-x")
        p.wait_for(lambda rows: not any("keyprobe:" in r for r in rows), what="the shell")
        p.send_literal('[ "$(stty -g)" = "$s" ] && echo MODES-AFTER-EXIT')
        p.send("Enter")
        p.wait_text("MODES-AFTER-EXIT")
        assert pane_flags(p) == RESTORED, pane_flags(p)


def test_idle_uses_no_cpu():
    with Pane(PROBE, 80, 25) as p:
        p.wait_text("keyprobe")
        pid = find_pid(p.pid())
        p.send("Escape")  # an Esc pending in the decoder must not turn into a spin either
        p.wait_text("#1 key")

        def ticks():
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])  # utime + stime

        before, t0 = ticks(), time.monotonic()
        time.sleep(3)
        used = (ticks() - before) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - t0)
        print(f"idle CPU: {used * 100:.2f}% of one core")
        assert used < 0.01, f"idle program used {used * 100:.1f}% of a core"


def test_terminal_gone_ends_the_program():
    p = Pane(PROBE, 80, 25)
    try:
        p.wait_text("keyprobe")
        pid = find_pid(p.pid())
    finally:
        p.close()
    deadline = time.monotonic() + 5
    while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
        time.sleep(0.05)
    assert not os.path.exists(f"/proc/{pid}"), "program still running without its terminal"


def test_without_a_terminal():
    r = subprocess.run([PROBE], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       start_new_session=True, timeout=10)
    assert r.returncode == 1, r
    assert "needs a terminal" in r.stderr, r.stderr


def test_unknown_term_and_redirected_output():
    """A TERM terminfo does not know, or one that cannot place the cursor (dumb), gives way to
    xterm-256color."""
    for term, why in (("no-such-terminal", "unknown terminal type"),
                      ("dumb", "terminal type that cannot place the cursor")):
        with tempfile.TemporaryDirectory() as d:
            err = os.path.join(d, "err")
            with Pane(f"sh -c '{PROBE} >/dev/null 2>{err}'", 80, 25, env={"TERM": term}) as p:
                p.wait_text("keyprobe")
                p.send("F1")
                p.wait_text("#1 key 0x3B00 F1")
                with open(err) as f:
                    assert f'{why} "{term}", using xterm-256color' in f.read(), term


if __name__ == "__main__":
    for name, fn in list(globals().items()):
        if name.startswith("test_") and callable(fn):
            fn()
            print(f"ok {name}")
