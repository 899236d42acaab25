// The video BIOS cursor: start/end scan lines; bit 5 of the start line hides the cursor.
#pragma once

#include <cstdint>

namespace textui {

inline constexpr std::uint8_t VIDEO_CURSOR_OFF = 0x20;

// video_get_cursor_shape: INT 10h AH=03h: the current start and end scan lines.
void video_get_cursor_shape(std::uint8_t* start, std::uint8_t* end);
// video_set_cursor_shape: INT 10h AH=01h (the device is told).
void video_set_cursor_shape(std::uint8_t start, std::uint8_t end);

}  // namespace textui
