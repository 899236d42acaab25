// The installed device, the dummy device, and when the screen is presented.
#include <textui/platform/device.h>
#include <textui/platform/screen.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform_internal.h"

namespace textui {

namespace {

// Stands in when no device is installed: no input, so a wait could never end.
class DummyDevice : public Device {
 public:
  int width() const override { return 80; }
  int height() const override { return 25; }
  void present() override {}
  void wait() override {
    std::fputs("textui: the program waits for input, but no input device is installed\n", stderr);
    std::fflush(stderr);
    std::exit(1);
  }
};

DummyDevice& dummy() {
  static DummyDevice d;
  return d;
}

Device* g_device = nullptr;
std::uint64_t g_last_present_ms = 0;
int g_focus_x = 0, g_focus_y = 0;

}  // namespace

void Device::sleep_ms(unsigned ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

std::int64_t Device::now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::uint64_t Device::now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
         static_cast<std::uint64_t>(ts.tv_nsec / 1'000'000L);
}

void platform_install(Device* dev) {
  g_device = dev != nullptr ? dev : &dummy();
  screen_reset(g_device->width(), g_device->height());
  keyboard_reset_state();
  mouse_driver_reset_state();
  video_reset_state();
  dos_console_reset_state();
  g_last_present_ms = g_device->now_ms();
  g_focus_x = 0;
  g_focus_y = 0;
}

Device& platform_device() {
  if (g_device == nullptr) g_device = &dummy();
  return *g_device;
}

void platform_present() {
  Device& d = platform_device();
  d.present();
  screen_clear_damage();
  g_last_present_ms = d.now_ms();
}

void platform_output_tick() {
  if (!screen_any_damage()) return;
  const std::uint64_t now = platform_device().now_ms();
  if (now - g_last_present_ms >= PRESENT_MIN_INTERVAL_MS) platform_present();
}

void platform_set_focus(int x, int y) {
  if (x < 1 || y < 1) x = y = 0;
  if (x == g_focus_x && y == g_focus_y) return;
  g_focus_x = x;
  g_focus_y = y;
  if (x == 0)
    platform_device().focus_clear();
  else
    platform_device().focus_hint(x, y);
}

void platform_focus(int* x, int* y) {
  if (x != nullptr) *x = g_focus_x;
  if (y != nullptr) *y = g_focus_y;
}

void platform_poll() { platform_device().poll(); }

void platform_wait_input() {
  platform_present();
  Device& d = platform_device();
  d.wait();
  // Pacing counts from the input: the output answering a key goes out in one frame, at the
  // next wait, unless it runs longer than a frame interval.
  g_last_present_ms = d.now_ms();
}

}  // namespace textui
