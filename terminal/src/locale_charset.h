// The terminal's own charset where the locale is not UTF-8 (ISO-8859-2 on a Latin-2 console,
// KOI8-R...): a page's glyphs in it, and what its bytes stand for. Through iconv, no curses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <textui/terminal/decoder.h>

namespace textui {

// locale_glyphs: for each byte of the page, its glyph in the charset codeset (the locale's
// nl_langinfo(CODESET)), 256 of them; empty where the charset lacks it or cannot be converted to.
std::vector<std::string> locale_glyphs(const char* codeset, int page);
// locale_high_chars: the code point each byte 0x80-0xFF of the charset stands for, 0 for a
// byte that is none; Latin-1 when iconv does not know the charset.
std::array<char32_t, TERM_CHARSET_HIGH> locale_high_chars(const char* codeset);

}  // namespace textui
