// textui-picture: draws a screen dump of a headless run (text rows and attribute rows) as an
// SVG picture, as plain text, or in colour for a terminal (ANSI).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int CELL_W = 9, CELL_H = 18, FONT_SIZE = 15, BASELINE = 13;
constexpr int CURSOR_SCAN_LINES = 8;  // a colour text cell's scan lines
// The PC text palette, colours 0-15.
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
// PC colour 0-7 to the ANSI colour number (PC 1 blue is ANSI 4, PC 4 red is ANSI 1).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Screen {
  int width = 0, height = 0;
  int win_left = 1, win_top = 1, cursor_x = 1, cursor_y = 1;
  unsigned shape_start = 0x20, shape_end = 0;  // hidden unless the dump says otherwise
  std::vector<std::vector<std::string>> glyphs;  // [row][col]: one UTF-8 character
  std::vector<std::vector<unsigned>> attrs;
};

int fail(int line, const char* what) {
  std::fprintf(stderr, "textui-picture: line %d: %s\n", line, what);
  return 1;
}

// The part of a picture row between "NNN |" and the last "|"; false when the line is none.
bool row_body(const std::string& line, std::string* body) {
  const std::size_t open = line.find('|'), close = line.rfind('|');
  if (open == std::string::npos || close <= open) return false;
  *body = line.substr(open + 1, close - open - 1);
  return true;
}

std::vector<std::string> split_utf8(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Reads every screen of the dump; returns 0, or 1 after a message.
int read_dump(std::istream& in, std::vector<Screen>* screens) {
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("screen ", 0) != 0) continue;
    Screen s;
    int wr = 0, wb = 0;
    unsigned attr = 0;
    const int got = std::sscanf(lines[i].c_str(),
                                "screen %dx%d, window %d,%d-%d,%d, attribute %x, cursor %d,%d, "
                                "shape %x-%x",
                                &s.width, &s.height, &s.win_left, &s.win_top, &wr, &wb, &attr,
                                &s.cursor_x, &s.cursor_y, &s.shape_start, &s.shape_end);
    const int line = static_cast<int>(i) + 1;
    if (got < 2 || s.width < 1 || s.width > 1000 || s.height < 1 || s.height > 1000)
      return fail(line, "a screen head without its size");
    const std::size_t need = i + 3 + 2 * static_cast<std::size_t>(s.height);
    if (need > lines.size() || lines[i + 1] != "text:" ||
        lines[i + 2 + static_cast<std::size_t>(s.height)] != "attributes:")
      return fail(line, "a screen without its text and attribute rows");
    for (int r = 0; r < s.height; ++r) {
      std::string body;
      const std::size_t t = i + 2 + static_cast<std::size_t>(r);
      if (!row_body(lines[t], &body)) return fail(static_cast<int>(t) + 1, "no text row");
      auto g = split_utf8(body);
      if (static_cast<int>(g.size()) != s.width)
        return fail(static_cast<int>(t) + 1, "a text row of another width");
      s.glyphs.push_back(std::move(g));
      const std::size_t a = t + 1 + static_cast<std::size_t>(s.height);
      if (!row_body(lines[a], &body) || static_cast<int>(body.size()) != 2 * s.width)
        return fail(static_cast<int>(a) + 1, "an attribute row of another width");
      std::vector<unsigned> row;
      for (int c = 0; c < s.width; ++c) {
        char* end = nullptr;
        const std::string hex = body.substr(static_cast<std::size_t>(2 * c), 2);
        row.push_back(static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16)));
        if (*end != '\0') return fail(static_cast<int>(a) + 1, "an attribute that is no hex byte");
      }
      s.attrs.push_back(std::move(row));
    }
    screens->push_back(std::move(s));
    i = need - 1;
  }
  if (screens->empty()) return fail(static_cast<int>(lines.size()), "no screen in the dump");
  return 0;
}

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

bool cursor_cell(const Screen& s, int* col, int* row) {
  if ((s.shape_start & 0x20) != 0) return false;
  *col = s.win_left + s.cursor_x - 2;
  *row = s.win_top + s.cursor_y - 2;
  return *col >= 0 && *row >= 0 && *col < s.width && *row < s.height;
}

// One rectangle per run of a background, one text per run of a foreground, each text
// stretched over its cells so every glyph sits in its cell; then the cursor.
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
    for (int x = 0; x < s.width;) {
      const unsigned bg = (a[static_cast<std::size_t>(x)] >> 4) & 7;
      int end = x;
      while (end < s.width && ((a[static_cast<std::size_t>(end)] >> 4) & 7) == bg) ++end;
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
        visible = visible || g != " ";
        text += g;
        ++end;
      }
      if (visible)
        o << "<text x=\"" << x * CELL_W << "\" y=\"" << y * CELL_H + BASELINE
          << "\" textLength=\"" << (end - x) * CELL_W
          << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" << kPalette[fg] << "\">" << escape(text)
          << "</text>\n";
      x = end;
    }
  }
  int cx = 0, cy = 0;
  if (cursor_cell(s, &cx, &cy)) {
    // The shape's scan lines; a start below the end (a split cursor) is drawn as a block.
    unsigned top = s.shape_start & 0x1F, bottom = s.shape_end & 0x1F;
    if (top > bottom || bottom >= CURSOR_SCAN_LINES) {
      top = 0;
      bottom = CURSOR_SCAN_LINES - 1;
    }
    const int y0 = cy * CELL_H + static_cast<int>(top) * CELL_H / CURSOR_SCAN_LINES;
    const int y1 = cy * CELL_H + static_cast<int>(bottom + 1) * CELL_H / CURSOR_SCAN_LINES;
    const unsigned fg = s.attrs[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] & 15;
    o << "<rect x=\"" << cx * CELL_W << "\" y=\"" << y0 << "\" width=\"" << CELL_W
      << "\" height=\"" << y1 - y0 << "\" fill=\"" << kPalette[fg] << "\"/>\n";
  }
  o << "</g>\n</svg>\n";
  return o.str();
}

std::string text(const Screen& s) {
  std::string out;
  for (const auto& row : s.glyphs) {
    std::string line;
    for (const auto& g : row) line += g;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// SGR per change of attribute (bright foreground as 90-97, blink as 5); the cursor cell in
// reverse video.
std::string ansi(const Screen& s) {
  std::string out;
  int cx = -1, cy = -1;
  if (!cursor_cell(s, &cx, &cy)) cx = cy = -1;
  for (int y = 0; y < s.height; ++y) {
    int last = -1;
    for (int x = 0; x < s.width; ++x) {
      const unsigned a = s.attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const int look = static_cast<int>(a) | (x == cx && y == cy ? 0x100 : 0);
      if (look != last) {
        const unsigned fg = a & 15;
        char sgr[48];
        std::snprintf(sgr, sizeof sgr, "\x1b[0;%d;%d%s%sm",
                      (fg & 8) != 0 ? 90 + kAnsi[fg & 7] : 30 + kAnsi[fg & 7],
                      40 + kAnsi[(a >> 4) & 7], (a & 0x80) != 0 ? ";5" : "",
                      (look & 0x100) != 0 ? ";7" : "");
        out += sgr;
        last = look;
      }
      out += s.glyphs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    out += "\x1b[0m\n";
  }
  return out;
}

int usage() {
  std::fputs(
      "usage: textui-picture svg|text|ansi [--frame N] [DUMP]\n"
      "  draws a screen of a headless run's dump (standard input when DUMP is absent or -):\n"
      "  the last one, or the Nth (from 1)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  if (mode != "svg" && mode != "text" && mode != "ansi") return usage();
  long frame = 0;
  const char* file = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
      char* end = nullptr;
      frame = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frame < 1) return usage();
    } else if (file == nullptr) {
      file = argv[i];
    } else {
      return usage();
    }
  }
  std::vector<Screen> screens;
  int status = 0;
  if (file == nullptr || std::strcmp(file, "-") == 0) {
    status = read_dump(std::cin, &screens);
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "textui-picture: %s: cannot be read\n", file);
      return 1;
    }
    status = read_dump(in, &screens);
  }
  if (status != 0) return status;
  if (frame > static_cast<long>(screens.size())) {
    std::fprintf(stderr, "textui-picture: the dump holds %zu screens, not %ld\n", screens.size(),
                 frame);
    return 1;
  }
  const Screen& s = screens[frame > 0 ? static_cast<std::size_t>(frame - 1) : screens.size() - 1];
  const std::string out = mode == "svg" ? svg(s) : mode == "text" ? text(s) : ansi(s);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
