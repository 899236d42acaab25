// Screen dumps of headless runs, read strictly (a dump is outside input), and drawn as an SVG
// picture, as plain text or in colour for a terminal (ANSI).
//
// A dump is read line by line, no line over PICTURE_LINE_MAX bytes and only the screen asked
// for kept. A screen is its head line "screen WxH[, window L,T-R,B, attribute AA, cursor X,Y,
// shape SS-EE[, ...]]" (numbers checked before any use), "text:", H rows "NNN |...|" of
// exactly W characters, "attributes:" and H rows of 2 x W hex digits. A text row holding a
// control character (C0, DEL, C1), malformed UTF-8 or a non-character refuses the dump at
// its line: no picture shows what the dump's format cannot hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace textui::picture {

inline constexpr std::size_t PICTURE_LINE_MAX = 4096;

struct Screen {
  int width = 0, height = 0;
  int win_left = 1, win_top = 1, cursor_x = 1, cursor_y = 1;
  unsigned shape_start = 0x20, shape_end = 0;    // hidden unless the dump says otherwise
  std::vector<std::vector<std::string>> glyphs;  // [row][col]: one UTF-8 character
  std::vector<std::vector<std::uint8_t>> attrs;
};

struct ReadError {
  long line = 0;  // 1-based line of the fault (the last line for a dump without the screen)
  std::string message;
};

// read_dump: screen number frame (from 1; 0 for the last) of the dump in *out; false with
// the line and why. *screens counts the screens read.
bool read_dump(std::FILE* in, long frame, Screen* out, long* screens, ReadError* err);

// svg: the screen as an SVG document: one rectangle per run of a background, one text per
// run of a foreground stretched over its cells, then the cursor.
std::string svg(const Screen& s);
// text: the characters, one line a row, trailing blanks cut.
std::string text(const Screen& s);
// ansi: the screen with SGR colours (bright as 90-97, blink as 5), the cursor cell reversed.
std::string ansi(const Screen& s);

}  // namespace textui::picture
