// The video BIOS cursor shape.
#include <textui/platform/device.h>
#include <textui/platform/video.h>

#include "platform_internal.h"

namespace textui {

namespace {

// Remembers the cursor shape, which a reset takes from the device and a change passes on to it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
};

CursorShape& shape() {
  static CursorShape s;
  return s;
}

}  // namespace

void video_reset_state() { platform_device().initial_cursor_shape(&shape().start, &shape().end); }

void video_get_cursor_shape(std::uint8_t* start, std::uint8_t* end) {
  if (start != nullptr) *start = shape().start;
  if (end != nullptr) *end = shape().end;
}

// Stores the values unchecked and before the device is told, so a query made during that call
// already gets the new shape.
void video_set_cursor_shape(std::uint8_t start, std::uint8_t end) {
  shape().start = start;
  shape().end = end;
  platform_device().cursor_shape_changed(start, end);
}

}  // namespace textui
