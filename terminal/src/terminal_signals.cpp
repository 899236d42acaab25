#include "terminal_signals.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace textui {

SignalShared g_sig;

namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_old_fatal[std::size(kFatalSignals)];
struct sigaction g_old_other[std::size(kOtherSignals)];

void restore_async() {
  // A signal in the middle of a beep must not leave the console's speaker on.
  if (g_sig.tone_on) ::ioctl(g_sig.out_fd, KIOCSOUND, 0);
  g_sig.tone_on = 0;
  write_all(g_sig.out_fd, g_sig.restore, g_sig.restore_len);
  tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.orig);
}

void on_fatal(int sig) {
  const int saved = errno;
  if (g_sig.active) {
    g_sig.active = 0;
    restore_async();
  }
  // SA_RESETHAND put the default action back: the process now dies by the signal.
  raise(sig);
  errno = saved;
}

void on_tstp(int) {
  const int saved = errno;
  if (g_sig.active) restore_async();
  // gpm would keep the console's mouse for a stopped program: it drops a connection that
  // is shut down (closing it here is not safe); the device connects again on resume.
  if (g_sig.gpm_fd >= 0) ::shutdown(g_sig.gpm_fd, SHUT_RDWR);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
  if (g_sig.active) {
    tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.raw);
    write_all(g_sig.out_fd, g_sig.reenter, g_sig.reenter_len);
    if (g_sig.mouse_on) write_all(g_sig.out_fd, MOUSE_ON, std::strlen(MOUSE_ON));
    const char m = MSG_CONTINUED;
    [[maybe_unused]] const ssize_t w = ::write(g_sig.pipe_w, &m, 1);
  }
  errno = saved;
}

void on_cont(int) {
  const int saved = errno;
  if (g_sig.active) {
    tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.raw);
    const char m = MSG_CONTINUED;
    [[maybe_unused]] const ssize_t w = ::write(g_sig.pipe_w, &m, 1);
  }
  errno = saved;
}

void on_winch(int) {
  const int saved = errno;
  const char m = MSG_RESIZE;
  [[maybe_unused]] const ssize_t w = ::write(g_sig.pipe_w, &m, 1);
  errno = saved;
}

}  // namespace

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void write_str(const char* s) {
  if (g_sig.out_fd >= 0) write_all(g_sig.out_fd, s, std::strlen(s));
}

void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const char* s,
               std::size_t n) {
  *len = std::min(n, cap_size);
  std::memcpy(dst, s, *len);
}

bool signal_ignored(int sig, struct sigaction* old) {
  sigaction(sig, nullptr, old);
  return old->sa_handler == SIG_IGN;
}

// A signal the program was started with ignored (nohup, no job control) stays ignored.
void install_signals() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (signal_ignored(kFatalSignals[i], &g_old_fatal[i])) continue;
    struct sigaction sa {};
    sa.sa_handler = on_fatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(kFatalSignals[i], &sa, nullptr);
  }
  void (*const handlers[])(int) = {on_tstp, on_cont, on_winch};
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) {
    if (signal_ignored(kOtherSignals[i], &g_old_other[i])) continue;
    struct sigaction sa {};
    sa.sa_handler = handlers[i];
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(kOtherSignals[i], &sa, nullptr);
  }
}

void remove_signals() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i)
    sigaction(kOtherSignals[i], &g_old_other[i], nullptr);
}

}  // namespace textui
