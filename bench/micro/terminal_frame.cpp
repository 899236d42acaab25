// A frame of changed cells through the terminal device into a pty, as a program's frame goes
// out: the device's diff, its encoding and the write. A thread drains the pty so that the
// writes never block.
#include <benchmark/benchmark.h>

#include <textui/console.h>
#include <textui/menus.h>
#include <textui/platform/device.h>
#include <textui/platform/screen.h>
#include <textui/terminal/terminal.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "records_menu.h"

namespace {

using namespace textui;

// The device on a pty of 80 x 25 whose other side is read and thrown away.
class PtyTerminal {
 public:
  PtyTerminal() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    drain_ = std::thread([this] {
      char buf[1 << 16];
      while (::read(master_, buf, sizeof buf) > 0) bytes_ += 1;
    });
    ::setenv("TERM", "xterm-256color", 1);
    TerminalOptions options;
    options.in_fd = slave_;
    options.out_fd = slave_;
    options.signals = TerminalSignals::none;
    started_ = terminal_start(&options);
  }
  ~PtyTerminal() {
    if (started_) terminal_stop();
    if (slave_ >= 0) ::close(slave_);  // the drain thread's read ends
    if (drain_.joinable()) drain_.join();
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return started_; }
  int fd() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
  bool started_ = false;
  std::atomic<long> bytes_{0};
  std::thread drain_;
};

// One Down in a shown six-item pull-down: two item lines change. Focused, as a waiting menu
// draws it: the hidden cursor goes into the new item for a screen reader, and the frame is
// drawn both ways to keep the shorter.
void BM_TerminalFrameMenuMove(benchmark::State& state, bool focused) {
  PtyTerminal term;
  if (!term.started()) {
    state.SkipWithError("no terminal device on a pty");
    return;
  }
  PopupMenu menu{};
  init_records_menu(&menu);
  menu_show(&menu, 2, 2);
  platform_present();
  for (auto _ : state) {
    menu_next_item(&menu);
    if (focused) platform_set_focus(menu.x + 2, menu.y + menu.current);
    platform_present();
  }
  platform_set_focus(0, 0);
  menu_hide(&menu);
}
BENCHMARK_CAPTURE(BM_TerminalFrameMenuMove, plain, false);
BENCHMARK_CAPTURE(BM_TerminalFrameMenuMove, focused, true);

// Every cell of 80 x 25 changes colour: the most a frame carries.
void BM_TerminalFrameFullScreen(benchmark::State& state) {
  PtyTerminal term;
  if (!term.started()) {
    state.SkipWithError("no terminal device on a pty");
    return;
  }
  Cell cells[80 * 25];
  std::int16_t bg = 1;
  for (auto _ : state) {
    for (Cell& c : cells) c = Cell{'x', make_attr(15, bg)};
    screen_put_rect(1, 1, 80, 25, cells);
    platform_present();
    bg = static_cast<std::int16_t>(bg % 7 + 1);
  }
}
BENCHMARK(BM_TerminalFrameFullScreen);

// The write alone: what a frame of a menu move (55 bytes) costs in the kernel, so that the
// frames above can be told apart from their system call.
void BM_PtyWrite55(benchmark::State& state) {
  PtyTerminal term;
  const char bytes[55] = {};
  for (auto _ : state) {
    // The device made the descriptor non-blocking; a full pty waits for the drain, as its
    // own writes do.
    ssize_t n;
    while ((n = ::write(term.fd(), bytes, sizeof bytes)) < 0 && errno == EAGAIN) {
      pollfd p{term.fd(), POLLOUT, 0};
      ::poll(&p, 1, -1);
    }
    if (n != static_cast<ssize_t>(sizeof bytes)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
BENCHMARK(BM_PtyWrite55);

}  // namespace
