"""Drives a real program in a tmux pane the way a user would: keys are sent one at a time,
each only after the screen shows the effect of the one before, and the screen is read back
with capture-pane. Every test gets its own tmux server (private socket), so nothing leaks
between tests or into the user's tmux."""

import os
import shlex
import subprocess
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

    def close(self):
        self._tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def build_dir():
    """The build whose bin/ holds the programs (tests/e2e/run passes it)."""
    return os.path.abspath(os.environ.get("TEXTUI_BUILD", "build"))
