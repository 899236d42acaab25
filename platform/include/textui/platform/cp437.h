// Code page 437: the character set of the PC text screen, as Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

// cp437_to_unicode: the Unicode code point shown for a character byte (0x00-0x1F as their
// glyphs: 0x01 = U+263A; 0x00 and 0x20 are blanks).
char32_t cp437_to_unicode(std::uint8_t ch);
// cp437_from_unicode: the byte for a code point; false where code page 437 lacks it.
bool cp437_from_unicode(char32_t cp, std::uint8_t* out);
// cp437_to_utf8: a byte string as UTF-8 text, one glyph per byte.
std::string cp437_to_utf8(const std::string& bytes);
// utf8_next: the UTF-8 character at text[*i], moving *i past it; a malformed sequence gives
// U+FFFD and moves one byte.
char32_t utf8_next(std::string_view text, std::size_t* i);
// utf8_to_cp437: UTF-8 text as bytes (for tests writing box drawing as text); unknown -> '?'.
std::string utf8_to_cp437(const std::string& text);

}  // namespace textui
