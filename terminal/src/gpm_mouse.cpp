// The gpm client: libgpm's connection, polled by the device next to the terminal.
#include "gpm_mouse.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <textui/terminal/gpm_event.h>
#include <unistd.h>

#if TEXTUI_LINUX_CONSOLE
#include <sys/sysmacros.h>
#endif
#ifdef TEXTUI_HAVE_GPM
#include <gpm.h>
#include <linux/keyboard.h>
#endif

namespace textui {

#if TEXTUI_LINUX_CONSOLE
namespace {
constexpr unsigned kTtyMajor = 4;  // /dev/tty1 ... /dev/tty63 are consoles, 64 up serial lines
constexpr unsigned kLastConsole = 63;
}  // namespace

int gpm_mouse_vc(int tty_fd) {
  unsigned dev = 0;
  if (::ioctl(tty_fd, TIOCGDEV, &dev) != 0) return 0;
  const unsigned minor_nr = minor(dev);
  return major(dev) == kTtyMajor && minor_nr >= 1 && minor_nr <= kLastConsole
             ? static_cast<int>(minor_nr)
             : 0;
}
#else
int gpm_mouse_vc(int) { return 0; }
#endif

#ifdef TEXTUI_HAVE_GPM

static_assert(TERM_GPM_MOVE == GPM_MOVE && TERM_GPM_DRAG == GPM_DRAG && TERM_GPM_DOWN == GPM_DOWN &&
              TERM_GPM_UP == GPM_UP);
static_assert(TERM_GPM_B_LEFT == GPM_B_LEFT && TERM_GPM_B_MIDDLE == GPM_B_MIDDLE &&
              TERM_GPM_B_RIGHT == GPM_B_RIGHT);

namespace {
// Events taken in per call: a flood of them cannot keep the program from its keys.
constexpr int kMaxEventsPerRead = 64;
bool g_connected = false;

// libgpm puts in suspend and resize handlers of its own when it connects; the device's stay.
// (Its suspend handler would write to the connection the device shuts down on suspend.)
class KeepSignals {
 public:
  KeepSignals() {
    sigaction(SIGTSTP, nullptr, &tstp_);
    sigaction(SIGWINCH, nullptr, &winch_);
  }
  ~KeepSignals() {
    sigaction(SIGTSTP, &tstp_, nullptr);
    sigaction(SIGWINCH, &winch_, nullptr);
  }
  KeepSignals(const KeepSignals&) = delete;
  KeepSignals& operator=(const KeepSignals&) = delete;

 private:
  struct sigaction tstp_ {};
  struct sigaction winch_ {};
};
}  // namespace

bool gpm_mouse_open(int vc) {
  if (g_connected) return true;
  Gpm_Connect conn{};
  // Presses are taken too, so that gpm starts no selection on a click meant for the program;
  // motion stays with gpm, which draws the pointer. With Shift held, gpm keeps the mouse for
  // its own text selection, as Shift does in xterm.
  conn.eventMask = GPM_DOWN | GPM_UP;
  conn.defaultMask = static_cast<unsigned short>(~(GPM_DOWN | GPM_UP | GPM_HARD));
  conn.minMod = 0;
  conn.maxMod =
      static_cast<unsigned short>(~((1u << KG_SHIFT) | (1u << KG_SHIFTL) | (1u << KG_SHIFTR)));
  const KeepSignals keep;
  // gpm_fd -2 would be libgpm's xterm mode, which is not this connection.
  if (::Gpm_Open(&conn, vc) < 0 || gpm_fd < 0) {
    if (gpm_fd == -2) ::Gpm_Close();
    // A failed open leaves libgpm's descriptor for the console open.
    if (gpm_consolefd >= 0) {
      ::close(gpm_consolefd);
      gpm_consolefd = -1;
    }
    return false;
  }
  // Like the device's own descriptors: a program's child must not keep the connection open.
  ::fcntl(gpm_fd, F_SETFD, FD_CLOEXEC);
  if (gpm_consolefd >= 0) ::fcntl(gpm_consolefd, F_SETFD, FD_CLOEXEC);
  g_connected = true;
  return true;
}

void gpm_mouse_close() {
  if (!g_connected) return;
  g_connected = false;
  const KeepSignals keep;
  ::Gpm_Close();
}

int gpm_mouse_fd() { return g_connected ? gpm_fd : -1; }

void gpm_mouse_read(std::vector<TermEvent>* out) {
  for (int i = 0; i < kMaxEventsPerRead && g_connected; ++i) {
    pollfd p{gpm_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    Gpm_Event e{};
    const KeepSignals keep;  // libgpm disconnects by itself when the daemon went away
    if (::Gpm_GetEvent(&e) <= 0) {
      // The daemon went away (or the connection broke): its descriptor must not be polled.
      g_connected = false;
      if (gpm_fd >= 0) ::Gpm_Close();
      return;
    }
    term_gpm_releases(static_cast<unsigned>(e.type), e.buttons, e.x, e.y, out);
  }
}

#else

bool gpm_mouse_open(int) { return false; }
void gpm_mouse_close() {}
int gpm_mouse_fd() { return -1; }
void gpm_mouse_read(std::vector<TermEvent>*) {}

#endif

}  // namespace textui
