// Starting and stopping the terminal device: the terminal it runs on and giving it back.
#include <fcntl.h>
#include <termios.h>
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

#include "terminal_device.h"
#include "terminal_signals.h"

namespace textui {

namespace {

TerminalDevice* g_dev = nullptr;

}  // namespace

bool terminal_start() {
  if (g_dev != nullptr) return true;
  // TEXTUI_HEADLESS runs the program on the headless device instead.
  if (const HeadlessEnvStart h = headless_env_start(); h != HeadlessEnvStart::not_asked)
    return h == HeadlessEnvStart::started;
  std::setlocale(LC_ALL, "");
  const int in_fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  const int out_fd = in_fd >= 0 ? ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
  if (in_fd < 0 || out_fd < 0 || tcgetattr(out_fd, &g_sig.orig) != 0) {
    std::fprintf(stderr, "textui: this program needs a terminal (/dev/tty: %s)\n",
                 std::strerror(errno));
    if (in_fd >= 0) ::close(in_fd);
    if (out_fd >= 0) ::close(out_fd);
    return false;
  }
  auto* dev = new TerminalDevice;
  if (!dev->open(in_fd, out_fd)) {
    dev->close();
    delete dev;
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
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] { terminal_stop(); });
  }
  platform_present();
  return true;
}

void terminal_stop() {
  headless_env_stop();
  if (g_dev == nullptr) return;
  platform_present();
  g_sig.active = 0;
  TerminalDevice* dev = g_dev;
  g_dev = nullptr;
  dev->close();
  platform_install(nullptr);
  delete dev;
}

}  // namespace textui
