// Code pages: what a screen byte shows under the active page, and UTF-8 text both ways.
// One page is active per process (437 at start); every byte-to-glyph and glyph-to-byte
// conversion in textui asks this module. Bytes 0x00-0x1F and 0x7F show 437's glyphs in
// every page, as the PC did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

inline constexpr int CODE_PAGE_DEFAULT = 437;
// The provided pages: US (437), Western Europe (850), Central Europe (852), Turkish (857),
// Cyrillic (866), Greek (737).
inline constexpr std::array<int, 6> CODE_PAGES = {437, 850, 852, 857, 866, 737};
// The byte a character the page lacks becomes, in every page.
inline constexpr std::uint8_t CODE_PAGE_REPLACEMENT = '?';

// code_page_provided: whether the page has a table here.
bool code_page_provided(int page);
// code_page_active: the active page.
int code_page_active();
// code_page_select: makes a provided page the active one and tells the device, which
// repaints; false (nothing changed) for a page not provided.
bool code_page_select(int page);
// code_page_reset_state: 437 again without telling the device (program start, for tests).
void code_page_reset_state();

// code_page_glyph: the code point a byte shows under the page (U+FFFD for a byte the page
// leaves undefined; the active page when page is 0).
char32_t code_page_glyph(int page, std::uint8_t ch);
// code_page_byte: the page's byte for a code point into *out; false where the page lacks it.
// ASCII, control characters included, stands for itself; a letter the page has in its upper
// half is found there before 437's glyphs of 0x01-0x1F (850's section sign is 0xF5, not 0x15).
bool code_page_byte(int page, char32_t cp, std::uint8_t* out);

// to_utf8: bytes of the active page as UTF-8, one character per byte.
std::string to_utf8(std::string_view bytes);
// to_page: UTF-8 text as bytes of the active page; a character the page lacks, or a
// malformed sequence, becomes CODE_PAGE_REPLACEMENT and is counted in *missing (if given).
std::string to_page(std::string_view utf8, std::size_t* missing = nullptr);

// utf8_next: the UTF-8 character at text[*i], moving *i past it; a malformed sequence gives
// U+FFFD and moves one byte.
char32_t utf8_next(std::string_view text, std::size_t* i);
// utf8_append: appends a code point's UTF-8 bytes to out.
void utf8_append(std::string& out, char32_t cp);
// utf8_multibyte: whether text is valid UTF-8 holding at least one multi-byte character
// (what a page's text almost never is).
bool utf8_multibyte(std::string_view text);

// code_page_draw: the active page's byte for what 437's byte b437 draws (a line, a corner, a
// block), or for the nearest glyph the page has (a mixed single/double corner becomes the
// double one); b437 itself under 437.
std::uint8_t code_page_draw(std::uint8_t b437);
// code_page_missing_437: 437's glyphs of 0x80-0xFF that the page lacks, as UTF-8, in byte
// order (empty for 437 and for a page not provided).
std::string code_page_missing_437(int page);

// code_page_note_text: a text function of the byte interface was passed the program's text
// (not text the user typed, which a page's letters can make look like UTF-8); when it is
// valid multi-byte UTF-8 (and no note is kept yet), keeps a note naming the function.
void code_page_note_text(const char* function, std::string_view text);
// code_page_note_flush: writes the kept note to stderr once (the terminal is given back);
// later calls write nothing.
void code_page_note_flush();

}  // namespace textui
