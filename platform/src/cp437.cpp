// Code page 437 both ways, whatever page is active.
#include <textui/platform/cp437.h>

namespace textui {

// Converts single characters and whole strings to and from code page 437 by passing 437 to the
// shared converters, so the active page has no influence; a malformed UTF-8 byte or a character
// without a 437 byte becomes '?'.
char32_t cp437_to_unicode(std::uint8_t ch) { return code_page_glyph(437, ch); }

bool cp437_from_unicode(char32_t cp, std::uint8_t* out) { return code_page_byte(437, cp, out); }

std::string cp437_to_utf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) utf8_append(out, code_page_glyph(437, static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp437(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = utf8_next(text, &i);
    std::uint8_t b = '?';
    if (!cp437_from_unicode(cp, &b)) b = '?';
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace textui
