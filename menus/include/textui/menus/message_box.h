// Message box: a framed, titled box of lines built with printf-style formatting, shown at an
// absolute position until Enter, Esc or a click (or with one input line for the line editor);
// the screen and the console state are put back when it closes.
#pragma once

#include <textui/console.h>

#include <cstdint>

namespace textui {

inline constexpr int MSGBOX_MAX_LINES = 23;
// Longest formatted line before control characters are removed; longer output is refused.
inline constexpr int MSGBOX_FORMAT_MAX = 129;

struct MessageBox {
  std::int16_t active;      // 1 after msgbox_init, 0 after msgbox_free
  Cell* saved;              // cells under the box, height x width, taken by msgbox_show
  const char* title;        // the caller's
  std::int16_t height;      // lines + 2
  std::int16_t width;       // longest of title and lines, + 4
  std::uint8_t frame_attr;  // border and title brackets
  std::uint8_t text_attr;   // interior and lines
  std::uint8_t input_attr;  // input line; frame_attr after msgbox_init
  std::uint8_t title_attr;
  std::uint8_t style;             // FRAME_SINGLE, FRAME_DOUBLE or FRAME_BLANK
  std::uint8_t input_on;          // non-zero: msgbox_show edits input_buf instead of waiting
  std::int16_t input_col;         // from 0 at the interior's left edge
  std::int16_t input_row;         // from 1 at the interior's top row
  EditBuffer* input_buf;          // the caller's
  char* lines[MSGBOX_MAX_LINES];  // heap copies owned by the box
  std::int16_t line_count;
};

// msgbox_init: an empty active box; 1, writing nothing, for a style outside 1 to 3 or a null
// title, else 0.
std::int16_t msgbox_init(MessageBox* box, const char* title, std::uint8_t title_attr,
                         std::uint8_t frame_attr, std::uint8_t text_attr, std::uint8_t style);
// msgbox_printf: appends one formatted line with control characters (1 to 31) removed; 1,
// adding nothing, when the box is not active, holds 23 lines, the output exceeds 129
// characters, the line is longer than the screen width - 4, or it cannot be copied; else 0.
// A line added after a show releases the saved cells, so the next show saves the new size.
std::int16_t msgbox_printf(MessageBox* box, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// msgbox_show: shows the box with its top-left corner at absolute (x, y) and waits for Enter,
// Esc or a click (keys typed before are discarded), or runs edit_line on input_buf; then
// restores screen and console state, cursor normal; 0. 1, touching nothing, when the box is
// not active, has no line, does not fit at (x, y), its cells cannot be saved, or it has an
// input line but no input_buf.
std::int16_t msgbox_show(MessageBox* box, std::int16_t x, std::int16_t y);
// msgbox_free: frees the lines and the saved cells and makes the box inactive; 0.
std::int16_t msgbox_free(MessageBox* box);

}  // namespace textui
