// Text windows: framed rectangles with their own cursor; formatted output wraps and scrolls
// inside the interior (the cells within the frame), and line input is edited there. A window
// saves the cells it covers when it opens and puts them back when it closes; every operation
// leaves the console state (active window, attribute, cursor) as it found it.
#pragma once

#include <textui/console.h>

#include <cstdint>

namespace textui {

// Longest formatted output of one win_printf, before and after a CR goes in front of every LF.
inline constexpr int WIN_FORMAT_MAX = 131;
inline constexpr int WIN_EXPANDED_MAX = 149;
// Longest field and initial text of win_input (its local editor buffer).
inline constexpr int WIN_INPUT_MAX = 131;
// win_input's length after Esc.
inline constexpr std::int16_t WIN_INPUT_ESCAPED = -1;

struct TextWindow {
  std::int16_t open;        // 1 while open; every operation but win_open refuses otherwise
  Cell* saved;              // the cells under the whole window, height x width, row by row
  char* title;              // own copy; null for no title or an empty one
  std::int16_t cursor_col;  // 1-based, relative to the interior
  std::int16_t cursor_row;
  std::int16_t height;  // frame included, at least 3
  std::int16_t width;
  std::int16_t left;  // screen position of the frame's top-left corner, 1-based
  std::int16_t top;
  std::uint8_t frame_attr;  // frame and title brackets
  std::uint8_t title_attr;
  std::uint8_t text_attr;  // output, input and the cleared interior
  std::uint8_t style;      // draw_frame's: FRAME_SINGLE, FRAME_DOUBLE, else blanks
  // 1 after input that ended behind the bottom row's last column: the cursor stands there and
  // the window scrolls only when more is printed or input, so the line stays on the screen.
  std::uint8_t pending_wrap;
};

// win_open: saves the cells under (left, top, width x height), draws frame and title, clears
// the interior in text_attr, cursor at (1, 1); 0. 1, touching nothing and leaving the window
// closed, when it is below 3 x 3, starts before column or row 1, runs off the screen, or
// memory runs out. Note the colour order: frame, text, title.
std::int16_t win_open(TextWindow* w, std::int16_t left, std::int16_t top, std::int16_t width,
                      std::int16_t height, const char* title, std::uint8_t frame_attr,
                      std::uint8_t text_attr, std::uint8_t title_attr, std::uint8_t style);
// win_close: puts the saved cells back and releases them and the title; 0, or 1 if not open.
std::int16_t win_close(TextWindow* w);
// win_clear: the interior becomes blanks in the text colour, cursor at (1, 1), no pending wrap;
// 0, 1 if not open.
std::int16_t win_clear(TextWindow* w);
// win_gotoxy: the window's cursor to the interior-relative position, no pending wrap; 1,
// keeping both, when the window is not open or the position is outside the interior, else 0.
std::int16_t win_gotoxy(TextWindow* w, std::int16_t col, std::int16_t row);
// win_set_color: the text colour of later output, input and clearing; 0, or 1 if not open.
std::int16_t win_set_color(TextWindow* w, std::uint8_t attr);
// win_printf: formats (cut at WIN_FORMAT_MAX), puts a CR before every LF (cut at
// WIN_EXPANDED_MAX) and writes at the window's cursor, wrapping and scrolling inside the
// interior (a pending wrap first: column 1 of the next row); the window keeps the cursor where
// the output stopped. 0, or 1 if not open.
std::int16_t win_printf(TextWindow* w, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// win_input: edits a field of max_length characters at the window's cursor, starting from
// text (cut at WIN_INPUT_MAX); Enter copies the result into text (room for max_length + 1)
// and its length into *length, Esc sets *length to WIN_INPUT_ESCAPED and keeps text; the
// window's cursor stays where the editor left it (behind a field that ends on the interior's
// last column: column 1 of the next row, as after output; on the bottom row it stays behind
// the field with a pending wrap). A pending wrap is done first, the field then starting at
// column 1 of the next row. 0 for both. 1, touching nothing, when the window is not open,
// max_length is below 1 or above WIN_INPUT_MAX, or cursor column + max_length > width - 1
// (the field would not fit in the interior).
std::int16_t win_input(TextWindow* w, std::int16_t max_length, char* text, std::int16_t* length);

}  // namespace textui
