// Reading screen dumps: every line bounded, every number checked, every row the dump's own
// format, so what is drawn is only what a headless run can have written.
#include "picture.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <textui/platform/code_page.h>
#include <textui/platform/files.h>
#include <textui/platform/screen.h>

namespace textui::picture {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A field of a head line at s[*i], moving past it: a literal, a decimal number of at most
// five digits (so no sum of two overflows), or a byte as two hex digits.
struct Head {
  std::string_view s;
  std::size_t i = 0;

  bool literal(std::string_view lit) {
    if (s.substr(i, lit.size()) != lit) return false;
    i += lit.size();
    return true;
  }
  bool number(int* out) {
    std::size_t j = i;
    int v = 0;
    while (j < s.size() && j - i < 5 && digit(s[j])) v = v * 10 + (s[j++] - '0');
    if (j == i || (j < s.size() && digit(s[j]))) return false;
    i = j;
    *out = v;
    return true;
  }
  bool byte(unsigned* out) {
    if (i + 2 > s.size() || hex_digit(s[i]) < 0 || hex_digit(s[i + 1]) < 0) return false;
    *out = static_cast<unsigned>(hex_digit(s[i]) * 16 + hex_digit(s[i + 1]));
    i += 2;
    return true;
  }
  bool at_end() const { return i == s.size(); }
};

// "screen WxH", then all of the rest or none; later fields after ", " are left to readers
// that know them.
bool head_line(std::string_view line, Screen* s) {
  Head h{line};
  if (!h.literal("screen ") || !h.number(&s->width) || !h.literal("x") || !h.number(&s->height))
    return false;
  if (s->width < 1 || s->width > SCREEN_MAX_COLUMNS || s->height < 1 || s->height > SCREEN_MAX_ROWS)
    return false;
  if (h.at_end()) return true;
  int right = 0, bottom = 0;
  unsigned attr = 0;
  const bool full = h.literal(", window ") && h.number(&s->win_left) && h.literal(",") &&
                    h.number(&s->win_top) && h.literal("-") && h.number(&right) && h.literal(",") &&
                    h.number(&bottom) && h.literal(", attribute ") && h.byte(&attr) &&
                    h.literal(", cursor ") && h.number(&s->cursor_x) && h.literal(",") &&
                    h.number(&s->cursor_y) && h.literal(", shape ") && h.byte(&s->shape_start) &&
                    h.literal("-") && h.byte(&s->shape_end);
  return full && (h.at_end() || h.literal(", "));
}

// The part of a row between "NNN |" and the last "|"; false when the line is none.
bool row_body(const std::string& line, std::string_view* body) {
  const std::size_t open = line.find('|'), close = line.rfind('|');
  if (open == std::string::npos || close <= open) return false;
  for (std::size_t k = 0; k < open; ++k)
    if (line[k] != ' ' && !digit(line[k])) return false;
  *body = std::string_view(line).substr(open + 1, close - open - 1);
  return true;
}

// A text row's characters; null when all is well, else what is wrong with it.
const char* glyphs(std::string_view body, std::vector<std::string>* out) {
  for (std::size_t i = 0; i < body.size();) {
    const std::size_t start = i;
    const char32_t cp = utf8_next(body, &i);
    if (cp == 0xFFFD && body.substr(start, i - start) != "\xEF\xBF\xBD")
      return "malformed UTF-8 in a text row";
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return "a control character in a text row";
    if (cp == 0xFFFE || cp == 0xFFFF) return "a non-character in a text row";
    out->emplace_back(body.substr(start, i - start));
  }
  return nullptr;
}

struct Reader {
  std::FILE* in;
  ReadError* err;
  long line_no = 0;
  std::string line;

  bool fail(std::string what, long at = 0) {
    *err = ReadError{at != 0 ? at : line_no, std::move(what)};
    return false;
  }
  // next: the next line; false at the end, or after a fault (err->message set).
  bool next() {
    const FileLine got = file_read_line(in, PICTURE_LINE_MAX, &line);
    if (got == FileLine::end) return false;
    ++line_no;
    if (got == FileLine::too_long)
      return fail("a line over " + std::to_string(PICTURE_LINE_MAX) + " bytes");
    if (got == FileLine::failed) return fail(std::strerror(errno));
    return true;
  }
  bool expect(const char* exact, long head) {
    return (next() && line == exact) ||
           (err->message.empty() && fail("a screen without its text and attribute rows", head));
  }

  bool text_row(Screen* s) {
    std::string_view body;
    if (!next()) return err->message.empty() && fail("no text row");
    if (!row_body(line, &body)) return fail("no text row");
    std::vector<std::string> row;
    if (const char* why = glyphs(body, &row)) return fail(why);
    if (static_cast<int>(row.size()) != s->width) return fail("a text row of another width");
    s->glyphs.push_back(std::move(row));
    return true;
  }

  bool attr_row(Screen* s) {
    std::string_view body;
    if (!next()) return err->message.empty() && fail("no attribute row");
    if (!row_body(line, &body) || body.size() != 2 * static_cast<std::size_t>(s->width))
      return fail("an attribute row of another width");
    std::vector<std::uint8_t> row;
    for (std::size_t c = 0; c < body.size(); c += 2) {
      const int hi = hex_digit(body[c]), lo = hex_digit(body[c + 1]);
      if (hi < 0 || lo < 0) return fail("an attribute that is no hex byte");
      row.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    s->attrs.push_back(std::move(row));
    return true;
  }

  // screen: the screen whose head line was just read.
  bool screen(Screen* s) {
    const long head = line_no;
    if (!head_line(line, s)) return fail("a screen head that is not one");
    if (!expect("text:", head)) return false;
    for (int r = 0; r < s->height; ++r)
      if (!text_row(s)) return false;
    if (!expect("attributes:", head)) return false;
    for (int r = 0; r < s->height; ++r)
      if (!attr_row(s)) return false;
    return true;
  }
};

}  // namespace

bool read_dump(std::FILE* in, long frame, Screen* out, long* screens, ReadError* err) {
  *err = ReadError{};
  *screens = 0;
  Reader r{in, err, 0, {}};
  while (r.next()) {
    if (r.line.rfind("screen ", 0) != 0) continue;
    Screen s;
    if (!r.screen(&s)) return false;
    ++*screens;
    if (frame == 0 || *screens == frame) *out = std::move(s);
    if (*screens == frame) return true;
  }
  if (!err->message.empty()) return false;
  if (*screens == 0) return r.fail("no screen in the dump");
  return true;
}

}  // namespace textui::picture
