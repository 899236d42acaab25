/*
 * Reduces PC cells and colours to what a terminal can show. mono_attr works from a cell's
 * attribute and its two neighbours, so it takes the whole row; palette_parse yields RGB values,
 * and colour_param turns one into SGR text, going through rgb_to_256 unless direct colour is asked
 * for. Nothing is kept between calls, so they need no set order.
 */
#include "term_colour.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace textui {

namespace {

int fg_of(std::uint8_t attr) { return attr & 0x0F; }
int bg_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }
bool light_bg(std::uint8_t attr) { return bg_of(attr) != 0 && bg_of(attr) != 1; }

bool hot_letter(const Cell* row, int width, int x) {
  const Cell c = row[x];
  // The edge test must precede the neighbour reads, which would leave the row; a letter in the
  // first or last column is therefore not marked.
  if (x == 0 || x + 1 >= width || c.ch == ' ' || c.ch == 0) return false;
  const Cell l = row[x - 1], r = row[x + 1];
  return bg_of(l.attr) == bg_of(c.attr) && bg_of(r.attr) == bg_of(c.attr) &&
         fg_of(l.attr) == fg_of(r.attr) && fg_of(l.attr) != fg_of(c.attr);
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The distance of two colours, in squares.
int distance(Rgb a, int r, int g, int b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

}  // namespace

std::uint8_t mono_attr(const Cell* row, int width, int x) {
  const std::uint8_t a = row[x].attr;
  std::uint8_t m = a & 0x80 ? MONO_BLINK : 0;
  if (light_bg(a)) m |= MONO_REVERSE;
  if (hot_letter(row, width, x)) m |= MONO_UNDERLINE;
  // Leaving underline aside, 0x78 gives MONO_REVERSE | MONO_DIM, while 0x17, light grey on blue,
  // gives 0.
  if (fg_of(a) == 8 || (fg_of(a) == 7 && light_bg(a))) m |= MONO_DIM;
  return m;
}

bool palette_parse(const char* text, Rgb out[16]) {
  if (text == nullptr) return false;
  if (std::strcmp(text, "vga") == 0) {
    std::memcpy(out, VGA_PALETTE, sizeof VGA_PALETTE);
    return true;
  }
  Rgb p[16];
  int n = 0;
  for (const char* s = text; *s != '\0';) {
    if (*s == ',' || *s == ':' || *s == ' ') {
      ++s;
      continue;
    }
    if (n == 16 || s[0] != '#') return false;
    int v[6];
    // Text that ends early stops here: hex gives -1 for the terminating zero, before anything past
    // it is read.
    for (int i = 0; i < 6; ++i)
      if ((v[i] = hex(s[1 + i])) < 0) return false;
    p[n++] = Rgb{static_cast<std::uint8_t>(v[0] * 16 + v[1]),
                 static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                 static_cast<std::uint8_t>(v[4] * 16 + v[5])};
    s += 7;
    if (*s != '\0' && *s != ',' && *s != ':' && *s != ' ') return false;
  }
  if (n != 16) return false;
  std::memcpy(out, p, sizeof p);
  return true;
}

int rgb_to_256(Rgb c) {
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const auto level = [&](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    return best;
  };
  const int r = level(c.r), g = level(c.g), b = level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cube_d = distance(c, kLevels[r], kLevels[g], kLevels[b]);
  // Adding 5 rounds to the nearest ramp step. Grey 170 gives step 16, value 168, distance 12,
  // against cube level 175, distance 75, so the result is 248; a tie keeps the cube.
  const int grey = std::min(23, std::max(0, ((c.r + c.g + c.b) / 3 - 8 + 5) / 10));
  const int gv = 8 + 10 * grey;
  return distance(c, gv, gv, gv) < cube_d ? 232 + grey : cube;
}

std::string colour_param(Rgb c, bool background, bool direct) {
  std::string p = background ? "48;" : "38;";
  if (direct)
    return p + "2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
  return p + "5;" + std::to_string(rgb_to_256(c));
}

}  // namespace textui
