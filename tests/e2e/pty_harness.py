"""Runs a program on a pseudo-terminal of its own (no tmux), for the tests that need to own
the terminal: pass descriptors, hang it up, lead a session, send signals, or write bursts.
The program's output is read all the time by a thread, so it never blocks on a full pty."""

import fcntl
import os
import select
import struct
import subprocess
import tempfile
import termios
import threading
import time

sys_env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}

DEFAULT_TIMEOUT = 10.0


class PtyProgram:
    """argv on a new pty. ctty: the program leads a session whose controlling terminal the
    pty is (as in a tmux pane or over ssh); else it has no controlling terminal at all and
    gets the pty as its standard input and output only."""

    def __init__(self, argv, env=None, ctty=True, cols=80, rows=25, noflsh=False):
        self.master, self.slave = os.openpty()
        self.resize(cols, rows)
        if noflsh:
            # A Ctrl-C or Ctrl-Z typed once the program has given the terminal back would make
            # the kernel discard the output not yet read, the restoring strings among it.
            modes = termios.tcgetattr(self.slave)
            modes[3] |= termios.NOFLSH
            termios.tcsetattr(self.slave, termios.TCSANOW, modes)
        self.original = termios.tcgetattr(self.slave)
        full_env = dict(os.environ)
        full_env.update(sys_env)
        full_env.update(env or {})
        self._err = tempfile.TemporaryFile()

        def setup():
            if ctty:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, stdin=self.slave, stdout=self.slave,
                                     stderr=self._err, start_new_session=True,
                                     preexec_fn=setup, env=full_env, close_fds=True)
        self._out = bytearray()
        self._stop = False
        self._paused_until = 0.0
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while not self._stop:
            if time.monotonic() < self._paused_until:
                time.sleep(0.02)
                continue
            if not select.select([self.master], [], [], 0.05)[0]:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self._lock:
                self._out += data

    def pause_reading(self, seconds):
        """The terminal reads nothing for a while, as a slow link or a busy terminal does."""
        self._paused_until = time.monotonic() + seconds

    def _stop_reading(self):
        self._stop = True
        self._reader.join()

    # --- output
    def output(self):
        with self._lock:
            return bytes(self._out)

    def wait_output(self, needle, start=0, timeout=DEFAULT_TIMEOUT):
        """Waits until needle (bytes) appears in the output after offset start; its end."""
        deadline = time.monotonic() + timeout
        while True:
            out = self.output()
            i = out.find(needle, start)
            if i >= 0:
                return i + len(needle)
            if time.monotonic() > deadline or self.proc.poll() is not None and \
                    self.output().find(needle, start) < 0:
                raise AssertionError(f"no {needle!r} in the output; status {self.proc.poll()}, "
                                     f"stderr {self.stderr()!r}, output tail "
                                     f"{out[-400:]!r}")
            time.sleep(0.01)

    def stderr(self):
        self._err.seek(0)
        return self._err.read().decode(errors="replace")

    # --- input and the terminal
    def write(self, data):
        os.write(self.master, data)

    def resize(self, cols, rows):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def modes(self):
        return termios.tcgetattr(self.slave)

    def is_raw(self):
        return (self.modes()[3] & (termios.ICANON | termios.ECHO)) == 0

    def restored(self):
        """The terminal's modes are as they were before the program started."""
        return self.modes() == self.original

    def hang_up(self):
        """The terminal goes away, as when the terminal window or the ssh connection closes."""
        self._stop_reading()
        os.close(self.master)
        self.master = -1

    def kill(self, sig):
        os.kill(self.proc.pid, sig)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit status (negative: the signal that ended it), once the program's last output
        has been read."""
        rc = self.proc.wait(timeout)
        # The reader may lag on a loaded machine: the output counts as complete once nothing
        # has come for a while.
        seen, quiet = -1, 0
        while quiet < 3 and self.master >= 0:
            n = len(self.output())
            quiet = quiet + 1 if n == seen else 0
            seen = n
            time.sleep(0.1)
        return rc

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self._stop_reading()
        for fd in (self.master, self.slave):
            if fd >= 0:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.master = self.slave = -1
        self._err.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# Key bytes as an xterm sends them.
F1 = b"\x1bOP"
CTRL_X = b"\x18"
ESC = b"\x1b"
ALT_SCREEN_OFF = b"\x1b[?1049l"
MOUSE_OFF = b"\x1b[?1006l\x1b[?1000l"
