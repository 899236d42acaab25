// The system calls that Linux has and other POSIX systems lack or spell differently; with
// TEXTUI_LINUX_CONSOLE off the device uses POSIX alone.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#if TEXTUI_LINUX_CONSOLE
#include <linux/kd.h>
#include <sys/ioctl.h>
#endif

namespace textui {

inline constexpr long OS_PIT_HZ = 1193180;  // the PC timer clock the console's tone divides

// Sounds the Linux console's speaker on fd at hz (0 silences it); false where fd has none.
// Safe in a signal handler.
inline bool console_tone(int fd, unsigned hz) {
#if TEXTUI_LINUX_CONSOLE
  return ::ioctl(fd, KIOCSOUND, hz == 0 ? 0L : OS_PIT_HZ / static_cast<long>(hz)) == 0;
#else
  (void)fd;
  (void)hz;
  return false;
#endif
}

// A pipe whose two ends are non-blocking and closed on exec; false when it cannot be made.
inline bool nonblocking_pipe(int fds[2]) {
#if TEXTUI_HAVE_PIPE2
  return ::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
#else
  if (::pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (::fcntl(fds[i], F_SETFL, O_NONBLOCK) != 0 || ::fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
    }
  }
  return true;
#endif
}

}  // namespace textui
