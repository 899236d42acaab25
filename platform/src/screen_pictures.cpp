// Pictures of the screen (text and attributes) for test comparisons and messages.
#include <textui/platform/code_page.h>
#include <textui/platform/headless.h>
#include <textui/platform/screen.h>
#include <textui/platform/video.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace textui {

namespace {

// Turns screen cells into strings, one per row, as UTF-8 text or as hexadecimal attributes. Both
// row functions clip the requested rectangle first and then read through screen_cell, while
// screen_dump puts the two pictures under a line giving size, window, attribute and cursor. The
// cells are only read, and damage flags stay as they are.
struct Rect {
  int x, y, w, h;
};

// The part of the rectangle on the screen; w/h 0 mean to the edge.
Rect clip(int x, int y, int w, int h) {
  x = std::max(x, 1);
  y = std::max(y, 1);
  // On 80 columns, x 75 with w 10 would end at 84; it is cut to 80, which leaves 80 - 75 + 1 = 6
  // columns.
  const int right = w <= 0 ? screen_width() : std::min(screen_width(), x + w - 1);
  const int bottom = h <= 0 ? screen_height() : std::min(screen_height(), y + h - 1);
  // A start beyond the edge gives a negative extent (x 90 on 80 columns: -9), raised to 0 so that
  // the callers' loops do not run.
  return Rect{x, y, std::max(0, right - x + 1), std::max(0, bottom - y + 1)};
}

}  // namespace

std::vector<std::string> screen_text_rows(int x, int y, int w, int h) {
  const Rect r = clip(x, y, w, h);
  std::vector<std::string> rows;
  for (int row = r.y; row < r.y + r.h; ++row) {
    std::string bytes;
    for (int col = r.x; col < r.x + r.w; ++col)
      bytes += static_cast<char>(screen_cell(col, row).ch);
    // A glyph can take several bytes in UTF-8, so a string's length is not its column count.
    rows.push_back(to_utf8(bytes));
  }
  return rows;
}

std::vector<std::string> screen_attr_rows(int x, int y, int w, int h) {
  const Rect r = clip(x, y, w, h);
  std::vector<std::string> rows;
  for (int row = r.y; row < r.y + r.h; ++row) {
    std::string line;
    // Two digits per cell and no separator: the nth cell of the row, from 0, starts at offset 2n.
    for (int col = r.x; col < r.x + r.w; ++col) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(screen_cell(col, row).attr));
      line += hex;
    }
    rows.push_back(line);
  }
  return rows;
}

std::string screen_dump() {
  const ScreenState st = screen_state();
  std::uint8_t shape_start = 0, shape_end = 0;
  video_get_cursor_shape(&shape_start, &shape_end);
  char head[192];
  std::snprintf(head, sizeof head,
                "screen %dx%d, window %d,%d-%d,%d, attribute %02X, cursor %d,%d, shape %02X-%02X\n",
                st.screen_width, st.screen_height, st.win_left, st.win_top, st.win_right,
                st.win_bottom, static_cast<unsigned>(st.attr), st.cursor_x, st.cursor_y,
                static_cast<unsigned>(shape_start), static_cast<unsigned>(shape_end));
  std::string out = head;
  // The rows are the active page's glyphs; a page other than 437 is named (437 dumps keep
  // their head as it always was).
  if (code_page_active() != CODE_PAGE_DEFAULT) {
    // Takes off the newline so that the code page joins the same line.
    out.pop_back();
    out += ", code page " + std::to_string(code_page_active()) + "\n";
  }
  const auto text = screen_text_rows();
  const auto attrs = screen_attr_rows();
  char num[32];
  out += "text:\n";
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::snprintf(num, sizeof num, "%3zu |", i + 1);
    out += num + text[i] + "|\n";
  }
  out += "attributes:\n";
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    std::snprintf(num, sizeof num, "%3zu |", i + 1);
    out += num + attrs[i] + "|\n";
  }
  return out;
}

}  // namespace textui
