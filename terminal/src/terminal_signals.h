// The terminal device's signal side: what its handlers may touch (prepared strings and
// descriptors only, so that every handler stays async-signal-safe), the handlers and the
// table of signals they are installed for.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace textui {

inline constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
inline constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

// Pipe messages from the signal handlers to the device.
inline constexpr char MSG_RESIZE = 'W';
inline constexpr char MSG_CONTINUED = 'C';

struct SignalShared {
  int out_fd = -1;
  int pipe_w = -1;
  termios orig{};
  termios raw{};
  char restore[512] = {};
  std::size_t restore_len = 0;
  char reenter[512] = {};
  std::size_t reenter_len = 0;
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t mouse_on = 0;
  volatile sig_atomic_t gpm_fd = -1;  // the gpm connection, -1 none
  volatile sig_atomic_t tone_on = 0;  // a console tone is sounding (KIOCSOUND)
};
extern SignalShared g_sig;

// write_all: writes n bytes to fd, going on after EINTR and short writes; async-signal-safe.
void write_all(int fd, const char* s, std::size_t n);
// write_str: writes s to the terminal, if one is open.
void write_str(const char* s);
// copy_into: s into a fixed buffer for the handlers, cut at cap_size.
void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const char* s,
               std::size_t n);
// signal_ignored: the signal's current action into *old; true when it is SIG_IGN.
bool signal_ignored(int sig, struct sigaction* old);
// install_signals: the device's handlers for its signals, keeping what the program had.
void install_signals();
// remove_signals: the program's own actions back.
void remove_signals();

}  // namespace textui
