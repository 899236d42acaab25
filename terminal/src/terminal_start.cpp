// Starting and stopping the terminal device: the options in effect, the terminal it runs on,
// giving the terminal back, and what happens when the terminal goes away.
#include <fcntl.h>
#include <termios.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>
#include <textui/platform/headless.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/video.h>
#include <textui/terminal/terminal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal_device.h"
#include "terminal_options.h"
#include "terminal_signals.h"

namespace textui {

namespace {

constexpr const char* DEFAULT_TTY = "/dev/tty";

TerminalDevice* g_dev = nullptr;
bool g_lost = false;

// The device's copy of the caller's descriptor, or the terminal opened; -1 on failure.
int take_fd(int caller_fd, const char* path, int open_flags) {
  if (caller_fd >= 0) return ::fcntl(caller_fd, F_DUPFD_CLOEXEC, 0);
  return ::open(path, open_flags | O_NOCTTY | O_CLOEXEC);
}

// At exit the terminal is given back, and then what is to be said after it is.
void register_stop_at_exit() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] { terminal_stop(); });
  }
}

// The device on the terminal the options name, or the headless one the environment asks for.
bool start_device(const TerminalOptions& opts) {
  // Before a headless script is read: its text is in the page.
  if (opts.code_page != 0) code_page_select(opts.code_page);
  // TEXTUI_HEADLESS runs the program on the headless device instead.
  if (const HeadlessEnvStart h = headless_env_start(); h != HeadlessEnvStart::not_asked) {
    if (h == HeadlessEnvStart::started) register_stop_at_exit();
    return h == HeadlessEnvStart::started;
  }
  if (opts.set_locale) std::setlocale(LC_ALL, "");
  const char* path = opts.tty_path != nullptr ? opts.tty_path : DEFAULT_TTY;
  const int in_fd = take_fd(opts.in_fd, path, O_RDONLY);
  const int in_err = errno;
  const int out_fd = in_fd >= 0 ? take_fd(opts.out_fd, path, O_WRONLY) : -1;
  if (in_fd < 0 || out_fd < 0 || tcgetattr(out_fd, &g_sig.orig) != 0) {
    const int err = in_fd < 0 ? in_err : errno;
    if (opts.in_fd >= 0 || opts.out_fd >= 0)
      std::fprintf(stderr, "textui: this program needs a terminal (descriptors %d, %d: %s)\n",
                   opts.in_fd, opts.out_fd, std::strerror(err));
    else
      std::fprintf(stderr, "textui: this program needs a terminal (%s: %s)\n", path,
                   std::strerror(err));
    if (in_fd >= 0) ::close(in_fd);
    if (out_fd >= 0) ::close(out_fd);
    return false;
  }
  // The device reads until the terminal has nothing more; the caller's descriptor shares
  // that flag with the copy.
  const int flags = ::fcntl(in_fd, F_GETFL);
  if (opts.in_fd >= 0) {
    g_sig.caller_in_flags = flags;
    g_sig.caller_in_fd = opts.in_fd;
  }
  ::fcntl(in_fd, F_SETFL, flags | O_NONBLOCK);
  terminal_settings_set(opts);
  g_lost = false;
  auto* dev = new TerminalDevice;
  if (!dev->open(in_fd, out_fd)) {
    dev->close();
    delete dev;
    if (g_sig.caller_in_fd >= 0) ::fcntl(g_sig.caller_in_fd, F_SETFL, g_sig.caller_in_flags);
    g_sig.caller_in_fd = -1;
    return false;
  }
  g_dev = dev;
  platform_install(dev);
  std::uint8_t start = 0, end = 0;
  video_get_cursor_shape(&start, &end);
  dev->cursor_shape_changed(start, end);
  g_sig.mouse_on = 0;
  dev->mouse_reporting_changed(mdrv_enabled());
  g_sig.active = 1;
  // Once everything the device uses exists: the handler runs before any of it is destroyed.
  register_stop_at_exit();
  // The first frame is the program's first screen: it goes out when the program first waits.
  return true;
}

}  // namespace

bool terminal_start(const TerminalOptions* options) {
  if (g_dev != nullptr) return true;
  std::string said;
  const TerminalOptions opts = terminal_options_resolve(options, &said);
  // Said once stderr is held, so that the user reads it after the terminal is given back
  // (the first frame would clear it away where there is no alternate screen).
  if (!opts.hold_stderr) std::fputs(said.c_str(), stderr);
  const bool started = start_device(opts);
  if (opts.hold_stderr) std::fputs(said.c_str(), stderr);
  return started;
}

bool terminal_start() { return terminal_start(nullptr); }

void terminal_stop() {
  headless_env_stop();
  if (g_dev == nullptr) {
    code_page_note_flush();
    return;
  }
  platform_present();
  g_sig.active = 0;
  TerminalDevice* dev = g_dev;
  g_dev = nullptr;
  dev->close();
  platform_install(nullptr);
  delete dev;
  if (g_sig.caller_in_fd >= 0) ::fcntl(g_sig.caller_in_fd, F_SETFL, g_sig.caller_in_flags);
  g_sig.caller_in_fd = -1;
  code_page_note_flush();
}

bool terminal_lost() { return g_lost; }

void terminal_lost_notify() {
  g_lost = true;
  const TerminalOptions& opts = terminal_settings();
  if (opts.on_lost == nullptr) {
    std::fputs("textui: the terminal went away\n", stderr);
    std::exit(1);
  }
  opts.on_lost(opts.lost_data);
}

}  // namespace textui
