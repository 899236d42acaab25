// Screen primitives: colour attributes, text straight into cells, framed boxes with a centred
// title, and the cursor shapes. Positions are 1-based and relative to the active window.
#pragma once

#include <textui/platform/screen.h>

#include <cstdint>

namespace textui {

// Frame styles (any value other than 1 and 2 draws blanks).
inline constexpr std::uint8_t FRAME_SINGLE = 1;
inline constexpr std::uint8_t FRAME_DOUBLE = 2;
inline constexpr std::uint8_t FRAME_BLANK = 3;
// Widest frame: the widest screen, so a box as wide as the screen it fits on keeps its border.
inline constexpr int FRAME_MAX_WIDTH = SCREEN_MAX_COLUMNS;
// Longest text put_text_at writes.
inline constexpr int PUT_TEXT_MAX = 132;

// Cursor modes.
inline constexpr std::int16_t CURSOR_NORMAL = 0;
inline constexpr std::int16_t CURSOR_INSERT = 1;
inline constexpr std::int16_t CURSOR_HIDDEN = 2;

// make_attr: ((bg & 7) << 4) + (fg & 15); never sets the blink bit.
std::uint8_t make_attr(std::int16_t fg, std::int16_t bg);
// put_text_at: writes the text into one screen row from (x, y) in the current attribute; no
// control characters, no wrap, no cursor move; clipped at the screen's right edge and at 132
// characters, nothing written off the screen.
void put_text_at(std::int16_t x, std::int16_t y, const char* text);
// draw_frame: the border lines and the centred title; the interior is not touched; attribute
// and cursor as on entry. Width and height below 2 or width above 132 draw nothing; a title
// longer than width - 4 is cut to width - 4; parts off the screen are clipped.
void draw_frame(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                std::uint8_t frame_attr, std::uint8_t title_attr, std::uint8_t style,
                const char* title);
// set_cursor_shape: normal (the shape found at the first call), insert or hidden.
void set_cursor_shape(std::int16_t mode);
// restore_console_state: the active window, text attribute and cursor of the snapshot, as a
// widget leaves the console when it is done.
void restore_console_state(const ScreenState& st);

}  // namespace textui
