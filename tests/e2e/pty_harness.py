"""Runs a program on a pseudo-terminal of its own (no tmux): the one pty harness of the
end-to-end tests, the soak walk and the bench. A program is started in one of three
sessions: "ctty", leading a session whose controlling terminal the pty is (as in a tmux pane
or over ssh); "none", without a controlling terminal, the pty only its standard input and
output; or "job", as a shell runs a job: a process group of its own in the foreground, with a
parent in the session that can resume it, so that it can stop.

PtyProcess reads only when its caller does, timing each read (the bench's figures, and the
tests that read up to an expected sequence); PtyProgram also reads all the time in a thread,
so that a program never blocks on a full pty while a test looks elsewhere."""

import fcntl
import os
import select
import signal
import struct
import sys
import tempfile
import termios
import threading
import time

sys_env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}

DEFAULT_TIMEOUT = 10.0
# Python ignores these; a program gets them at their defaults, as a shell starts it.
PYTHON_IGNORES = (signal.SIGPIPE, signal.SIGXFSZ)


def pty_environ(env=None, strip_textui=False):
    """The program's environment: this one's (less its TEXTUI_ settings with strip_textui),
    a UTF-8 xterm's, then env."""
    out = {k: v for k, v in os.environ.items()
           if not (strip_textui and k.startswith("TEXTUI_"))}
    out.update(sys_env)
    out.update(env or {})
    return out


class Process:
    """The started program: its pid, and its exit status once reaped (negative: the signal
    that ended it), as subprocess.Popen gives them."""

    def __init__(self, pid):
        self.pid, self.returncode = pid, None

    def _reap(self, flags):
        if self.returncode is None:
            try:
                pid, status = os.waitpid(self.pid, flags)
            except ChildProcessError:
                return self.returncode
            if pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def poll(self):
        return self._reap(os.WNOHANG)

    def wait(self, timeout=None):
        if timeout is None:
            return self._reap(0)
        deadline = time.monotonic() + timeout
        while self.poll() is None:
            if time.monotonic() > deadline:
                raise TimeoutError(f"process {self.pid} still running after {timeout} s")
            time.sleep(0.005)
        return self.returncode

    def kill(self, sig=signal.SIGKILL):
        if self.returncode is None:
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                pass


def _spawn_job(argv, environ, slave):
    """argv as a foreground job on slave, under a parent that stays in the session and exits
    with its status (its low byte, as a shell reports it)."""
    pid = os.fork()
    if pid:
        return pid
    try:
        os.setsid()
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        child = os.fork()
        if child == 0:
            os.setpgid(0, 0)
            os.tcsetpgrp(0, os.getpid())
            for sig in (signal.SIGTTOU, *PYTHON_IGNORES):
                signal.signal(sig, signal.SIG_DFL)
            os.execve(argv[0], argv, environ)
        _, status = os.waitpid(child, 0)
        os._exit(os.waitstatus_to_exitcode(status) & 0xFF)
    except BaseException:
        os._exit(127)


class PtyProcess:
    """argv on a new pty of cols x rows, in session "ctty", "none" or "job" (above). noflsh:
    a Ctrl-C or Ctrl-Z typed once the program has given the terminal back would make the
    kernel discard the output not yet read, the restoring strings among it; with noflsh it
    does not. stderr: a file for the program's standard error, else the pty. keep_slave: this
    process keeps the pty's slave side open (to read its modes), so reading never ends at
    the program's exit."""

    def __init__(self, argv, environ, cols=80, rows=25, session="ctty", noflsh=False,
                 stderr=None, keep_slave=True):
        self.cols, self.rows = cols, rows
        self.master, self.slave = os.openpty()
        self.resize(cols, rows)
        if noflsh:
            modes = termios.tcgetattr(self.slave)
            modes[3] |= termios.NOFLSH
            termios.tcsetattr(self.slave, termios.TCSANOW, modes)
        self.original = termios.tcgetattr(self.slave)
        self.tty = os.ttyname(self.slave)
        self.t_start = time.time()
        if session == "job":
            pid = _spawn_job(argv, environ, self.slave)
        else:
            # posix_spawn's setsid comes before its file actions, so opening the slave makes it
            # the controlling terminal (unless O_NOCTTY), and /dev/tty in the program is this pty.
            flags = os.O_RDWR | (os.O_NOCTTY if session == "none" else 0)
            err = (os.POSIX_SPAWN_DUP2, stderr.fileno(), 2) if stderr else \
                (os.POSIX_SPAWN_DUP2, 0, 2)
            actions = [(os.POSIX_SPAWN_CLOSE, self.master),
                       (os.POSIX_SPAWN_OPEN, 0, self.tty, flags, 0),
                       (os.POSIX_SPAWN_DUP2, 0, 1), err]
            pid = os.posix_spawnp(argv[0], argv, environ, setsid=True,
                                  setsigdef=PYTHON_IGNORES, file_actions=actions)
        self.process = Process(pid)
        self.pid = pid
        if not keep_slave:
            os.close(self.slave)
            self.slave = -1

    # --- reading when asked
    def read_some(self):
        """What the program sent next; b"" at the end of its output."""
        try:
            return os.read(self.master, 1 << 16)
        except OSError:
            return b""

    def read_until(self, needle, timeout=DEFAULT_TIMEOUT):
        """The output up to needle (what came after it is kept for the next read); raises on a
        timeout or the end of the output."""
        pending = getattr(self, "_pending", b"")
        deadline = time.monotonic() + timeout
        while needle not in pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no {needle!r} in output:\n{pending!r}")
            if select.select([self.master], [], [], left)[0]:
                data = self.read_some()
                if not data:
                    raise AssertionError(f"output ended without {needle!r}:\n{pending!r}")
                pending += data
        i = pending.index(needle) + len(needle)
        seen, self._pending = pending[:i], pending[i:]
        return seen

    def drain(self, quiet=0.3):
        """Reads and drops what comes until quiet seconds pass without output."""
        while select.select([self.master], [], [], quiet)[0]:
            if not self.read_some():
                break
        self._pending = b""

    def read_to_end(self):
        """Everything until the end of the output, after what read_until kept."""
        out = getattr(self, "_pending", b"")
        while True:
            data = self.read_some()
            if not data:
                break
            out += data
        self._pending = b""
        return out

    # --- the terminal
    def write(self, data):
        os.write(self.master, data)

    def resize(self, cols, rows):
        fcntl.ioctl(self.slave if self.slave >= 0 else self.master, termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, cols, 0, 0))

    def modes(self):
        return termios.tcgetattr(self.slave)

    def is_raw(self):
        return (self.modes()[3] & (termios.ICANON | termios.ECHO)) == 0

    def restored(self):
        """The terminal's modes are as they were before the program started."""
        return self.modes() == self.original

    def kill(self, sig):
        os.kill(self.pid, sig)

    def end(self):
        """Ends the program (SIGTERM, then SIGKILL) and reaps it, reading all the while so
        that a program restoring the terminal is never blocked."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            self.process.kill(sig)
            end = time.time() + 2.0
            while time.time() < end:
                if self.master >= 0 and select.select([self.master], [], [], 0.02)[0]:
                    self.read_some()
                if self.process.poll() is not None:
                    return
        self.process.wait()

    def close_fds(self):
        for fd in (self.master, self.slave):
            if fd >= 0:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.master = self.slave = -1


class PtyProgram(PtyProcess):
    """A program on a pty whose output a thread reads all the time (output(), wait_output),
    its standard error kept apart (stderr()). ctty: session "ctty", else "none"."""

    def __init__(self, argv, env=None, ctty=True, cols=80, rows=25, noflsh=False):
        self._err = tempfile.TemporaryFile()
        super().__init__(argv, pty_environ(env), cols, rows, "ctty" if ctty else "none",
                         noflsh, stderr=self._err)
        self.proc = self.process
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
            data = self.read_some()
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

    def hang_up(self):
        """The terminal goes away, as when the terminal window or the ssh connection closes."""
        self._stop_reading()
        os.close(self.master)
        self.master = -1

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
        self.close_fds()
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
