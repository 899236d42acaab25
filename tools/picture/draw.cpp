// Drawing a screen read from a dump.
#include <cstdio>
#include <sstream>
#include <string>

#include "picture.h"

namespace textui::picture {
namespace {

// SVG pixels; BASELINE is measured down from the top of a cell.
constexpr int CELL_W = 9, CELL_H = 18, FONT_SIZE = 15, BASELINE = 13;
constexpr int CURSOR_SCAN_LINES = 8;  // a colour text cell's scan lines
// The PC text palette, colours 0-15.
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
// PC colour 0-7 to the ANSI colour number (PC 1 blue is ANSI 4, PC 4 red is ANSI 1).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Only these three characters need replacing, because the result is placed between tags and not
// inside an attribute value.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Finds the cursor's 0-based screen cell; false when bit 0x20 of the start line hides it or it
// lies off the screen. Window edge and cursor are both 1-based, hence the 2: window left 1 and
// cursor 1 give column 0. The range check matters because callers index the rows with the result.
bool cursor_cell(const Screen& s, int* col, int* row) {
  if ((s.shape_start & 0x20) != 0) return false;
  *col = s.win_left + s.cursor_x - 2;
  *row = s.win_top + s.cursor_y - 2;
  return *col >= 0 && *row >= 0 && *col < s.width && *row < s.height;
}

}  // namespace

// Each text is stretched over its cells so every glyph sits in its cell.
std::string svg(const Screen& s) {
  std::ostringstream o;
  const int w = s.width * CELL_W, h = s.height * CELL_H;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
    << "\" viewBox=\"0 0 " << w << ' ' << h << "\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"" << kPalette[0] << "\"/>\n"
    << "<g font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" font-size=\"" << FONT_SIZE
    << "\" xml:space=\"preserve\">\n";
  for (int y = 0; y < s.height; ++y) {
    const auto& a = s.attrs[static_cast<std::size_t>(y)];
    // Backgrounds of a row come before its texts, since later SVG elements cover earlier ones. Bit
    // 7 is masked off, so blinking does not split a run.
    for (int x = 0; x < s.width;) {
      const unsigned bg = (a[static_cast<std::size_t>(x)] >> 4) & 7;
      int end = x;
      while (end < s.width && ((a[static_cast<std::size_t>(end)] >> 4) & 7) == bg) ++end;
      // Black needs no rectangle: the whole picture was filled with it above.
      if (bg != 0)
        o << "<rect x=\"" << x * CELL_W << "\" y=\"" << y * CELL_H << "\" width=\""
          << (end - x) * CELL_W << "\" height=\"" << CELL_H << "\" fill=\"" << kPalette[bg]
          << "\"/>\n";
      x = end;
    }
    for (int x = 0; x < s.width;) {
      const unsigned fg = a[static_cast<std::size_t>(x)] & 15;
      int end = x;
      std::string text;
      bool visible = false;
      while (end < s.width && (a[static_cast<std::size_t>(end)] & 15) == fg) {
        const std::string& g = s.glyphs[static_cast<std::size_t>(y)][static_cast<std::size_t>(end)];
        // A run of nothing but blanks stays invisible and gets no text element.
        visible = visible || g != " ";
        text += g;
        ++end;
      }
      // textLength ties the run to its cells whatever the font's own advance: five cells from
      // column 2 start at x 18 and span 45 pixels.
      if (visible)
        o << "<text x=\"" << x * CELL_W << "\" y=\"" << y * CELL_H + BASELINE << "\" textLength=\""
          << (end - x) * CELL_W << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" << kPalette[fg]
          << "\">" << escape(text) << "</text>\n";
      x = end;
    }
  }
  int cx = 0, cy = 0;
  if (cursor_cell(s, &cx, &cy)) {
    // The shape's scan lines; a start below the end (a split cursor) is drawn as a block.
    unsigned top = s.shape_start & 0x1F, bottom = s.shape_end & 0x1F;
    // An end line beyond the cell also becomes a full block, so the bar never leaves its cell.
    if (top > bottom || bottom >= CURSOR_SCAN_LINES) {
      top = 0;
      bottom = CURSOR_SCAN_LINES - 1;
    }
    // Scan lines are scaled to pixels, and the end line is inclusive, hence bottom + 1. Shape
    // 06-07 in row 0 runs from 6 * 18 / 8 = 13 to 8 * 18 / 8 = 18, a bar 5 pixels high.
    const int y0 = cy * CELL_H + static_cast<int>(top) * CELL_H / CURSOR_SCAN_LINES;
    const int y1 = cy * CELL_H + static_cast<int>(bottom + 1) * CELL_H / CURSOR_SCAN_LINES;
    const unsigned fg = s.attrs[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] & 15;
    o << "<rect x=\"" << cx * CELL_W << "\" y=\"" << y0 << "\" width=\"" << CELL_W << "\" height=\""
      << y1 - y0 << "\" fill=\"" << kPalette[fg] << "\"/>\n";
  }
  o << "</g>\n</svg>\n";
  return o.str();
}

std::string text(const Screen& s) {
  std::string out;
  for (const auto& row : s.glyphs) {
    std::string line;
    // Trimming by bytes cannot cut into a character, as no byte of a multi-byte UTF-8 sequence
    // equals a blank. A blank row still gives an empty line, so the line count matches the height.
    for (const auto& g : row) line += g;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// SGR per change of attribute.
std::string ansi(const Screen& s) {
  std::string out;
  int cx = -1, cy = -1;
  // cursor_cell may have stored an off-screen position before returning false; -1 matches no cell.
  if (!cursor_cell(s, &cx, &cy)) cx = cy = -1;
  for (int y = 0; y < s.height; ++y) {
    // Each row ends with a reset, so the next one must state its colours anew; -1 equals no look
    // and forces that.
    int last = -1;
    for (int x = 0; x < s.width; ++x) {
      const unsigned a = s.attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      // Bit 0x100 lies above the attribute byte, so the cursor cell differs from its neighbours
      // even when their attributes are equal, and the sequence changes before and after it.
      const int look = static_cast<int>(a) | (x == cx && y == cy ? 0x100 : 0);
      if (look != last) {
        const unsigned fg = a & 15;
        char sgr[48];
        // The leading 0 clears blink and reverse left by the previous cell. Attribute 0x1E, yellow
        // on blue, gives 0;93;44.
        std::snprintf(sgr, sizeof sgr, "\x1b[0;%d;%d%s%sm",
                      (fg & 8) != 0 ? 90 + kAnsi[fg & 7] : 30 + kAnsi[fg & 7],
                      40 + kAnsi[(a >> 4) & 7], (a & 0x80) != 0 ? ";5" : "",
                      (look & 0x100) != 0 ? ";7" : "");
        out += sgr;
        last = look;
      }
      out += s.glyphs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    // Resetting before the line break keeps the background from running on past the row.
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace textui::picture
