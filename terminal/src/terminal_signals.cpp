#include "terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "os_calls.h"

// A sanitizer that finds a fault reports it and ends the process without a signal: its death
// callback gives the terminal back and shows the report held with standard error.
#if defined(__SANITIZE_ADDRESS__)
#define TEXTUI_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TEXTUI_SANITIZED 1
#endif
#endif
#if TEXTUI_SANITIZED && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define TEXTUI_SANITIZER_DEATH 1
#endif

namespace textui {

SignalShared g_sig;
namespace {
char g_err_head[STDERR_HEAD_MAX];
char g_err_tail[STDERR_TAIL_MAX];
}  // namespace

namespace {

enum class SigKind : unsigned char { ends, stops, continues, resize };

struct SigEntry {
  int sig;
  SigKind kind;
};

// Every signal whose default action ends or stops the process, and the two the device needs.
constexpr SigEntry kSignals[] = {
    {SIGTERM, SigKind::ends},   {SIGHUP, SigKind::ends},       {SIGINT, SigKind::ends},
    {SIGQUIT, SigKind::ends},   {SIGSEGV, SigKind::ends},      {SIGBUS, SigKind::ends},
    {SIGFPE, SigKind::ends},    {SIGABRT, SigKind::ends},      {SIGILL, SigKind::ends},
    {SIGPIPE, SigKind::ends},   {SIGUSR1, SigKind::ends},      {SIGUSR2, SigKind::ends},
    {SIGALRM, SigKind::ends},   {SIGVTALRM, SigKind::ends},    {SIGPROF, SigKind::ends},
    {SIGXCPU, SigKind::ends},   {SIGXFSZ, SigKind::ends},      {SIGSYS, SigKind::ends},
    {SIGTRAP, SigKind::ends},   {SIGIO, SigKind::ends},
#ifdef SIGPWR
    {SIGPWR, SigKind::ends},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, SigKind::ends},
#endif
    {SIGTSTP, SigKind::stops},  {SIGCONT, SigKind::continues}, {SIGWINCH, SigKind::resize},
};
constexpr std::size_t kCount = std::size(kSignals);

struct sigaction g_old[kCount];  // the program's actions at start
bool g_installed[kCount] = {};
volatile sig_atomic_t g_tstp_ignored = 0;

int slot_of(int sig) {
  for (std::size_t i = 0; i < kCount; ++i)
    if (kSignals[i].sig == sig) return static_cast<int>(i);
  return -1;
}

bool has_own(const struct sigaction& a) {
  if ((a.sa_flags & SA_SIGINFO) != 0) return a.sa_sigaction != nullptr;
  return a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

// The program's handler, with its mask, as the kernel would have called it.
void call_own(int slot, int sig, siginfo_t* info, void* ctx) {
  struct sigaction& a = g_old[slot];
  sigset_t before;
  sigprocmask(SIG_BLOCK, &a.sa_mask, &before);
  if ((a.sa_flags & SA_SIGINFO) != 0)
    a.sa_sigaction(sig, info, ctx);
  else
    a.sa_handler(sig);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if ((a.sa_flags & SA_RESETHAND) != 0) {
    a.sa_handler = SIG_DFL;
    a.sa_flags &= ~SA_SIGINFO;
  }
}

void post(char m) {
  if (g_sig.pipe_w >= 0) {
    [[maybe_unused]] const ssize_t w = ::write(g_sig.pipe_w, &m, 1);
  }
}

void restore_async() {
  // A signal in the middle of a beep must not leave the console's speaker on.
  if (g_sig.tone_on) console_tone(g_sig.out_fd, 0);
  g_sig.tone_on = 0;
  write_all(g_sig.out_fd, g_sig.restore, g_sig.restore_len);
  tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.orig);
  if (g_sig.caller_in_fd >= 0) ::fcntl(g_sig.caller_in_fd, F_SETFL, g_sig.caller_in_flags);
  // On the restored terminal: what the program said meanwhile, and what it says from here
  // (a crash report among it).
  stderr_show();
}

void reenter_async() {
  stderr_held_again();
  tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.raw);
  if (g_sig.caller_in_fd >= 0)
    ::fcntl(g_sig.caller_in_fd, F_SETFL, g_sig.caller_in_flags | O_NONBLOCK);
  write_all(g_sig.out_fd, g_sig.reenter, g_sig.reenter_len);
  if (g_sig.mouse_on) write_all(g_sig.out_fd, MOUSE_ON, std::strlen(MOUSE_ON));
  g_sig.active = 1;
  post(MSG_CONTINUED);
}

#if TEXTUI_LINUX_CONSOLE
// The parent of pid from /proc, or -1.
pid_t parent_of(pid_t pid) {
  char path[32] = "/proc/";
  char digits[16];
  int n = 0;
  for (pid_t p = pid; p > 0 && n < 15; p /= 10) digits[n++] = static_cast<char>('0' + p % 10);
  std::size_t len = 6;
  while (n > 0) path[len++] = digits[--n];
  std::memcpy(path + len, "/stat", 6);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[512];
  const ssize_t got = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (got <= 0) return -1;
  buf[got] = '\0';
  // "pid (comm) state ppid ...": comm may hold anything, so the last ')' ends it.
  const char* p = std::strrchr(buf, ')');
  if (p == nullptr || p[1] != ' ' || p[2] == '\0' || p[3] != ' ') return -1;
  pid_t ppid = 0;
  for (p += 4; *p >= '0' && *p <= '9'; ++p) ppid = ppid * 10 + (*p - '0');
  return ppid;
}
#else
// Without /proc only the direct parent is known: a stop that may never be resumed is not
// risked.
pid_t parent_of(pid_t) { return -1; }
#endif

void on_ends(int sig, siginfo_t* info, void* ctx) {
  const int saved = errno;
  const int slot = slot_of(sig);
  const bool own = slot >= 0 && has_own(g_old[slot]);
  // A profiler's tick comes a hundred times a second and never ends the process.
  if (sig == SIGPROF && own) {
    call_own(slot, sig, info, ctx);
    errno = saved;
    return;
  }
  const bool was_active = g_sig.active;
  if (was_active) {
    g_sig.active = 0;
    restore_async();
  }
  if (own) {
    call_own(slot, sig, info, ctx);
    // The program goes on: so does its screen.
    if (was_active) reenter_async();
  } else if (sig == SIGHUP && g_sig.hangup_is_lost) {
    post(MSG_HANGUP);
  } else {
    // The default action: the signal, blocked while this runs, ends the process on return.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
  }
  errno = saved;
}

void on_tstp(int sig, siginfo_t* info, void* ctx) {
  const int saved = errno;
  const int slot = slot_of(sig);
  if (slot >= 0 && has_own(g_old[slot])) {
    const bool was_active = g_sig.active;
    if (was_active) {
      g_sig.active = 0;
      restore_async();
    }
    call_own(slot, sig, info, ctx);
    if (was_active) reenter_async();
  } else if (stop_possible()) {
    suspend_now();
  }
  errno = saved;
}

void on_cont(int sig, siginfo_t* info, void* ctx) {
  const int saved = errno;
  if (g_sig.active) {
    tcsetattr(g_sig.out_fd, TCSADRAIN, &g_sig.raw);
    post(MSG_CONTINUED);
  }
  if (const int slot = slot_of(sig); slot >= 0 && has_own(g_old[slot]))
    call_own(slot, sig, info, ctx);
  errno = saved;
}

void on_winch(int sig, siginfo_t* info, void* ctx) {
  const int saved = errno;
  post(MSG_RESIZE);
  if (const int slot = slot_of(sig); slot >= 0 && has_own(g_old[slot]))
    call_own(slot, sig, info, ctx);
  errno = saved;
}

using Handler = void (*)(int, siginfo_t*, void*);

Handler handler_for(SigKind kind) {
  switch (kind) {
    case SigKind::stops: return on_tstp;
    case SigKind::continues: return on_cont;
    case SigKind::resize: return on_winch;
    case SigKind::ends: break;
  }
  return on_ends;
}

}  // namespace

#if TEXTUI_SANITIZER_DEATH
namespace {
void on_sanitizer_death() {
  if (g_sig.active) {
    g_sig.active = 0;
    restore_async();
  } else {
    stderr_show();
  }
}
}  // namespace
#endif

bool stderr_hold() {
  HeldStderr& e = g_sig.err;
  if (e.saved >= 0 || !::isatty(2)) return false;
  int p[2];
  if (!nonblocking_pipe(p)) return false;
  // A burst the device has not read yet is dropped rather than let it block the program.
  e.saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (e.saved < 0 || ::dup2(p[1], 2) < 0) {
    for (int fd : {p[0], p[1], e.saved})
      if (fd >= 0) ::close(fd);
    e.saved = -1;
    return false;
  }
  e.pipe_r = p[0];
  e.pipe_w = p[1];
#if TEXTUI_SANITIZER_DEATH
  __sanitizer_set_death_callback(on_sanitizer_death);
#endif
  e.head_len = e.tail_end = e.tail_len = 0;
  e.dropped = 0;
  return true;
}

void stderr_take() {
  HeldStderr& e = g_sig.err;
  if (e.pipe_r < 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(e.pipe_r, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (e.head_len < STDERR_HEAD_MAX) {
        g_err_head[e.head_len++] = buf[i];
        continue;
      }
      if (e.tail_len == STDERR_TAIL_MAX) ++e.dropped;
      g_err_tail[e.tail_end] = buf[i];
      e.tail_end = (e.tail_end + 1) % STDERR_TAIL_MAX;
      if (e.tail_len < STDERR_TAIL_MAX) ++e.tail_len;
    }
  }
}

void stderr_show() {
  HeldStderr& e = g_sig.err;
  if (e.saved < 0) return;
  stderr_take();
  ::dup2(e.saved, 2);
  write_all(e.saved, g_err_head, std::min(e.head_len, STDERR_HEAD_MAX));
  if (e.dropped > 0) {
    char note[96] = "\n[textui: ";
    std::size_t len = std::strlen(note);
    char digits[24];
    int n = 0;
    for (unsigned long long d = e.dropped; d > 0 && n < 24; d /= 10)
      digits[n++] = static_cast<char>('0' + d % 10);
    while (n > 0) note[len++] = digits[--n];
    const char* rest = " bytes of standard error left out]\n";
    std::memcpy(note + len, rest, std::strlen(rest));
    write_all(e.saved, note, len + std::strlen(rest));
  }
  const std::size_t tail_len = std::min(e.tail_len, STDERR_TAIL_MAX);
  const std::size_t start = (e.tail_end + STDERR_TAIL_MAX - tail_len) % STDERR_TAIL_MAX;
  const std::size_t first = std::min(tail_len, STDERR_TAIL_MAX - start);
  write_all(e.saved, g_err_tail + start, first);
  write_all(e.saved, g_err_tail, tail_len - first);
  e.head_len = e.tail_end = e.tail_len = 0;
  e.dropped = 0;
}

void stderr_held_again() {
  if (g_sig.err.saved >= 0 && g_sig.err.pipe_w >= 0) ::dup2(g_sig.err.pipe_w, 2);
}

void stderr_release() {
  HeldStderr& e = g_sig.err;
  if (e.saved < 0) return;
  stderr_show();
  for (int* fd : {&e.pipe_r, &e.pipe_w, &e.saved}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      // A descriptor the program passed may share its description with the input, which the
      // device makes non-blocking: wait for room instead of dropping the rest of the frame.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return;
    }
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void write_str(const char* s) {
  if (g_sig.out_fd >= 0) write_all(g_sig.out_fd, s, std::strlen(s));
}

void copy_into(char* dst, std::size_t cap_size, std::size_t* len, const char* s, std::size_t n) {
  // The handlers read the length: it is set only once the bytes are there.
  const std::size_t m = std::min(n, cap_size);
  std::memcpy(dst, s, m);
  *len = m;
}

// A signal the program was started with ignored (nohup, no job control) stays ignored.
void install_signals(bool chain) {
  if (!chain) {
    struct sigaction tstp {};
    sigaction(SIGTSTP, nullptr, &tstp);
    g_tstp_ignored = tstp.sa_handler == SIG_IGN;
    return;
  }
  // One call a signal sets the handler and reads the program's action. Everything is blocked
  // meanwhile, so an ignored signal, whose action goes straight back, is never taken by the
  // device's handler (one pending is discarded with the ignore).
  sigset_t all, was;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &was);
  for (std::size_t i = 0; i < kCount; ++i) {
    struct sigaction sa {};
    sa.sa_sigaction = handler_for(kSignals[i].kind);
    sigemptyset(&sa.sa_mask);
    // On the alternate stack where the program set one up (a stack overflow's SIGSEGV can run
    // nowhere else); calls interrupted as the program's own handler would have them (the
    // default action restarts none).
    const bool ends = kSignals[i].kind == SigKind::ends;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | (ends ? 0 : SA_RESTART);
    g_installed[i] = sigaction(kSignals[i].sig, &sa, &g_old[i]) == 0;
    if (!g_installed[i]) continue;
    const bool ignored = (g_old[i].sa_flags & SA_SIGINFO) == 0 && g_old[i].sa_handler == SIG_IGN;
    if (kSignals[i].sig == SIGTSTP) g_tstp_ignored = ignored;
    if (ignored) {
      sigaction(kSignals[i].sig, &g_old[i], nullptr);
      g_installed[i] = false;
    } else if (ends && (g_old[i].sa_flags & SA_RESTART) != 0) {
      sa.sa_flags |= SA_RESTART;
      sigaction(kSignals[i].sig, &sa, nullptr);
    }
  }
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
}

void remove_signals() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (!g_installed[i]) continue;
    g_installed[i] = false;
    struct sigaction now {};
    sigaction(kSignals[i].sig, nullptr, &now);
    // A handler the program installed after the start stays.
    if ((now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == handler_for(kSignals[i].kind))
      sigaction(kSignals[i].sig, &g_old[i], nullptr);
  }
}

bool stop_possible() {
  if (g_tstp_ignored) return false;
  // The group can be resumed while some member's parent is in another group of the same
  // session (the shell that runs it as a job); members' parents are followed up from here.
  const pid_t group = getpgrp(), session = getsid(0);
  pid_t parent = getppid();
  for (int depth = 0; depth < 64 && parent > 0; ++depth) {
    if (getsid(parent) != session) return false;
    const pid_t parent_group = getpgid(parent);
    if (parent_group < 0) return false;
    if (parent_group != group) return true;
    parent = parent_of(parent);
  }
  return false;
}

void suspend_now() {
  const bool was_active = g_sig.active;
  if (was_active) {
    g_sig.active = 0;
    restore_async();
  }
  // gpm would keep the console's mouse for a stopped program: it drops a connection that
  // is shut down (closing it here is not safe); the device connects again on resume.
  if (g_sig.gpm_fd >= 0) ::shutdown(g_sig.gpm_fd, SHUT_RDWR);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set, before;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &before);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (was_active) reenter_async();
}

}  // namespace textui
