// A code page's glyphs in the locale's charset and back, by iconv.
#include "locale_charset.h"

#include <iconv.h>
#include <textui/platform/code_page.h>

#include <cerrno>

namespace textui {

namespace {

// One conversion of a whole, short input; false where iconv refuses any of it.
bool convert(iconv_t cd, const std::string& in, std::string* out) {
  char buf[16];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = buf;
  std::size_t dst_left = sizeof buf;
  // Puts cd back in its initial shift state: callers reuse one descriptor for many bytes, and a
  // refused input must not affect the next.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
  // In a charset with shift states this appends the return to the initial state, so each result
  // can be written on its own.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
  // The bytes used are the buffer's size less what is left: 16 - 13 gives a 3-byte glyph.
  out->assign(buf, sizeof buf - dst_left);
  return src_left == 0 && !out->empty();
}

}  // namespace

std::vector<std::string> locale_glyphs(const char* codeset, int page) {
  std::vector<std::string> out(256);
  if (codeset == nullptr) return out;
  const iconv_t cd = iconv_open(codeset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = code_page_glyph(page, static_cast<std::uint8_t>(b));
    // Control characters and the replacement character keep their empty entry.
    if (glyph < 0x20 || glyph == 0xFFFD) continue;
    std::string utf8;
    utf8_append(utf8, glyph);
    if (!convert(cd, utf8, &out[static_cast<std::size_t>(b)]))
      out[static_cast<std::size_t>(b)].clear();
  }
  iconv_close(cd);
  return out;
}

std::array<char32_t, TERM_CHARSET_HIGH> locale_high_chars(const char* codeset) {
  std::array<char32_t, TERM_CHARSET_HIGH> out{};
  // Latin-1 bytes equal their code points, so index 0x69 (byte 0xE9) gives U+00E9; this stands if
  // either return below is taken.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char32_t>(0x80 + i);
  if (codeset == nullptr) return out;
  const iconv_t cd = iconv_open("UTF-8", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::string utf8;
    const bool ok = convert(cd, std::string(1, static_cast<char>(0x80 + i)), &utf8);
    std::size_t at = 0;
    out[i] = ok ? utf8_next(utf8, &at) : 0;
    // A byte that converts to several code points leaves at short of the end and becomes 0, since
    // an entry holds just one.
    if (out[i] == 0xFFFD || at != utf8.size()) out[i] = 0;
  }
  iconv_close(cd);
  return out;
}

}  // namespace textui
