// The mouse driver: pointer, release counters, enable/disable.
#include <textui/platform/device.h>
#include <textui/platform/mouse_driver.h>

#include <algorithm>
#include <array>

#include "platform_internal.h"

namespace textui {

namespace {

// Releases of one button since they were last read, and the place of the latest one in pixels, not
// cells.
struct ButtonData {
  std::uint16_t count = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

struct MouseDriver {
  int resets = 0;
  bool visible = false;
  bool enabled = true;
  std::uint16_t screen_mask = 0xFFFF;
  std::uint16_t cursor_mask = 0x7700;
  std::array<ButtonData, 2> buttons{};
};

MouseDriver& md() {
  static MouseDriver m;
  return m;
}

bool present() { return platform_device().has_mouse(); }

bool valid_button(int button) {
  return button == MOUSE_BUTTON_LEFT || button == MOUSE_BUTTON_RIGHT;
}

std::uint16_t to_pixels(int cell) {
  // Clamped before multiplying, so the product fits sixteen bits; a negative cell becomes 0.
  return static_cast<std::uint16_t>(std::clamp(cell, 0, 0xFFFF / MOUSE_PIXELS_PER_CELL) *
                                    MOUSE_PIXELS_PER_CELL);
}

}  // namespace

void mouse_driver_reset_state() { md() = MouseDriver{}; }

bool mdrv_reset() {
  MouseDriver& m = md();
  // Counted even without a mouse. Only the pointer and the button data are reset below; the masks
  // and the enabled flag keep their values.
  ++m.resets;
  if (!present()) return false;
  if (m.visible) platform_device().pointer_changed(false);
  m.visible = false;
  m.buttons = {};
  return true;
}

int mdrv_reset_count() { return md().resets; }

void mdrv_show_pointer() {
  if (!present()) return;
  md().visible = true;
  platform_device().pointer_changed(true);
}

void mdrv_hide_pointer() {
  if (!present()) return;
  md().visible = false;
  platform_device().pointer_changed(false);
}

bool mdrv_pointer_visible() { return md().visible; }

void mdrv_set_text_pointer(std::uint16_t screen_mask, std::uint16_t cursor_mask) {
  md().screen_mask = screen_mask;
  md().cursor_mask = cursor_mask;
}

MouseRelease mdrv_release_data(int button) {
  // Polls first so that releases still waiting in the device can be counted in this answer.
  platform_poll();
  if (!present() || !valid_button(button)) return MouseRelease{0, 0, 0};
  ButtonData& b = md().buttons[static_cast<std::size_t>(button)];
  const MouseRelease r{b.count, b.x, b.y};
  // Reading uses up the count but leaves the position, so a second call without a new release
  // returns 0 with the same x and y.
  b.count = 0;
  return r;
}

void mdrv_enable() {
  // The flag is set with or without a mouse; only a device that has one is told.
  md().enabled = true;
  if (present()) platform_device().mouse_reporting_changed(true);
}

void mdrv_disable() {
  md().enabled = false;
  if (present()) platform_device().mouse_reporting_changed(false);
}

bool mdrv_enabled() { return md().enabled; }

void mdrv_post_release(int button, int col, int row) {
  MouseDriver& m = md();
  // The button number is an index into an array of two, so it must be checked before use. Releases
  // while disabled are dropped, not kept for later.
  if (!present() || !m.enabled || !valid_button(button)) return;
  ButtonData& b = m.buttons[static_cast<std::size_t>(button)];
  // Stops at 0xFFFF, as wrapping to 0 would look like no release at all. The position is still
  // updated.
  if (b.count < 0xFFFF) ++b.count;
  b.x = to_pixels(col);
  b.y = to_pixels(row);
}

}  // namespace textui
