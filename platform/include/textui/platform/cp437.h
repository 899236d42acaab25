// Code page 437: the character set of the PC text screen, as Unicode, whatever page is
// active (for what is written in 437: tests, the pictures of 437 dumps).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <textui/platform/code_page.h>

namespace textui {

// cp437_to_unicode: the Unicode code point shown for a character byte (0x00-0x1F as their
// glyphs: 0x01 = U+263A; 0x00 and 0x20 are blanks).
char32_t cp437_to_unicode(std::uint8_t ch);
// cp437_from_unicode: the byte for a code point; false where code page 437 lacks it.
bool cp437_from_unicode(char32_t cp, std::uint8_t* out);
// cp437_to_utf8: a byte string as UTF-8 text, one glyph per byte.
std::string cp437_to_utf8(const std::string& bytes);
// utf8_to_cp437: UTF-8 text as bytes (for tests writing box drawing as text); unknown -> '?'.
std::string utf8_to_cp437(const std::string& text);

}  // namespace textui
