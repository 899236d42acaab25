// The terminal device's signal side: what its handlers may touch (prepared strings and
// descriptors only, so that every handler stays async-signal-safe), the handlers, the one
// table of signals they are installed for, and suspending.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace textui {

inline constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
inline constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

// Pipe messages from the signal handlers to the device.
inline constexpr char MSG_RESIZE = 'W';
inline constexpr char MSG_CONTINUED = 'C';  // back from a stop or a handler: repaint
inline constexpr char MSG_HANGUP = 'H';     // the terminal hung up

// Standard error while the UI is up: the first and the last this many bytes are kept, and
// what came between them is counted and said to be left out.
inline constexpr std::size_t STDERR_HEAD_MAX = 32 * 1024;
inline constexpr std::size_t STDERR_TAIL_MAX = 32 * 1024;

// Standard error held in a pipe the device reads, written out whenever the terminal is given
// back. Static storage only: the signal handlers show it. The kept bytes themselves lie in
// zero-filled storage of their own, so that no page of them is mapped before it is written.
struct HeldStderr {
  int saved = -1;  // the program's own standard error (the terminal)
  int pipe_r = -1, pipe_w = -1;
  std::size_t head_len = 0;
  // The tail is a ring: tail_len bytes ending before tail_end.
  std::size_t tail_end = 0, tail_len = 0;
  unsigned long long dropped = 0;  // bytes between head and tail
};

struct SignalShared {
  int out_fd = -1;
  int pipe_w = -1;
  termios orig{};
  termios raw{};
  char restore[512] = {};
  std::size_t restore_len = 0;
  char reenter[512] = {};
  std::size_t reenter_len = 0;
  volatile sig_atomic_t active = 0;  // the terminal is in the program's modes
  volatile sig_atomic_t mouse_on = 0;
  volatile sig_atomic_t gpm_fd = -1;         // the gpm connection, -1 none
  volatile sig_atomic_t tone_on = 0;         // a console tone is sounding (KIOCSOUND)
  volatile sig_atomic_t hangup_is_lost = 0;  // SIGHUP goes to the program's lost callback
  // A descriptor the caller passed, whose description (shared with the caller's other
  // descriptors, often 0, 1 and 2) the device makes non-blocking: its own flags go back
  // whenever the terminal is given back. -1: none.
  volatile sig_atomic_t caller_in_fd = -1;
  int caller_in_flags = 0;
  HeldStderr err;
};
extern SignalShared g_sig;

// write_all: writes n bytes to fd, going on after EINTR and short writes and waiting for room
// on a non-blocking descriptor; async-signal-safe.
void write_all(int fd, const char* s, std::size_t n);
// write_str: writes s to the terminal, if one is open.
void write_str(const char* s);
// copy_into: s into a fixed buffer for the handlers, cut at cap_size.
void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const char* s, std::size_t n);
// stderr_hold: from now on descriptor 2 writes into a pipe the device reads (stderr_take);
// false, nothing changed, where standard error is no terminal or no pipe can be made.
bool stderr_hold();
// stderr_take: what waits in the pipe into the held bytes. Async-signal-safe.
void stderr_take();
// stderr_show: everything held (the pipe drained) written to the program's standard error,
// and descriptor 2 that again until stderr_held_again; nothing where none is held.
// Async-signal-safe.
void stderr_show();
// stderr_held_again: descriptor 2 writes into the pipe again (the terminal is taken again).
// Async-signal-safe.
void stderr_held_again();
// stderr_release: shows what is held and gives descriptor 2 back for good.
void stderr_release();
// install_signals: with chain, the device's handlers for every signal of its table that the
// program has not ignored, keeping what the program had; with none, nothing. Records whether
// the program can be stopped (SIGTSTP not ignored) either way.
void install_signals(bool chain);
// remove_signals: the program's own actions back, where the device's are still in place.
void remove_signals();
// stop_possible: the process can be stopped and resumed: SIGTSTP was not ignored at start
// and its process group is not orphaned (a session leader's is: the kernel discards stops
// there). Async-signal-safe.
bool stop_possible();
// suspend_now: gives the terminal back, stops the process (or runs the program's own SIGTSTP
// handler) and takes the terminal again when it goes on. Async-signal-safe.
void suspend_now();

}  // namespace textui
