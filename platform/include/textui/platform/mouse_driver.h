// The mouse driver: reset/detect, pointer show/hide and text pointer masks, per-button
// release counters with the last release position in 8-per-cell pixel units, enable/disable.
#pragma once

#include <cstdint>

namespace textui {

inline constexpr int MOUSE_BUTTON_LEFT = 0;
inline constexpr int MOUSE_BUTTON_RIGHT = 1;
inline constexpr int MOUSE_PIXELS_PER_CELL = 8;

// Answer of the button release query (function 0006h).
struct MouseRelease {
  std::uint16_t count;  // releases since the last query
  std::uint16_t x;      // position of the last release, pixels (column * 8)
  std::uint16_t y;      // pixels (row * 8)
};

// mdrv_reset: function 0000h: true when a mouse is present; hides the pointer, clears counters.
bool mdrv_reset();
// mdrv_reset_count: how many resets this program made (for tests).
int mdrv_reset_count();
// mdrv_show_pointer, mdrv_hide_pointer: functions 0001h/0002h (the device is told).
void mdrv_show_pointer();
void mdrv_hide_pointer();
// mdrv_pointer_visible: whether the pointer is shown.
bool mdrv_pointer_visible();
// mdrv_set_text_pointer: function 000Ah with the software cursor's screen and cursor masks.
void mdrv_set_text_pointer(std::uint16_t screen_mask, std::uint16_t cursor_mask);
// mdrv_release_data: function 0006h: the button's release count since the last query (then
// cleared) and the position of its last release; takes in pending device input first.
MouseRelease mdrv_release_data(int button);
// mdrv_enable, mdrv_disable, mdrv_enabled: functions 20h/1Fh; the device stops reporting the
// mouse while disabled.
void mdrv_enable();
void mdrv_disable();
bool mdrv_enabled();
// mdrv_post_release: the device reports a release at a 0-based cell; ignored while disabled
// or without a mouse.
void mdrv_post_release(int button, int col, int row);

}  // namespace textui
