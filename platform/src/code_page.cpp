// Code pages both ways, the active page, and the UTF-8 codec they share.
#include <textui/platform/code_page.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include <textui/platform/device.h>

#include "code_page_tables.h"

namespace textui {

namespace {

// Turns code page bytes into Unicode and back, and carries the UTF-8 codec both directions use. A
// byte finds its code point by indexing a page's table; a code point finds its byte by binary
// search in a reverse list built from that table on first use. Page 0 stands for the active page,
// held in g_active, which to_utf8, to_page and code_page_draw also read. code_page_note_text
// remembers the first caller that passed UTF-8, and code_page_note_flush prints that once.
int g_active = CODE_PAGE_DEFAULT;
const char* g_note_function = nullptr;  // the first function given UTF-8 text
bool g_note_written = false;

const CodePageTable* table_of(int page) {
  switch (page) {
    case 437: return &kCodePage437;
    case 850: return &kCodePage850;
    case 852: return &kCodePage852;
    case 857: return &kCodePage857;
    case 866: return &kCodePage866;
    case 737: return &kCodePage737;
    default: return nullptr;
  }
}

// Look-alikes that terminals, fonts and keyboards use for a page's glyph.
struct Alias {
  char32_t cp;
  char32_t glyph;
};
constexpr std::array<Alias, 5> kAliases = {{
    {0x03B2, 0x00DF},  // Greek beta for sharp s
    {0x03BC, 0x00B5},  // Greek mu for micro sign
    {0x2126, 0x03A9},  // ohm sign for omega
    {0x2211, 0x03A3},  // n-ary sum for sigma
    {0x220A, 0x03B5},  // small element of for epsilon
}};

using Reverse = std::vector<std::pair<char32_t, std::uint8_t>>;

// Code point to byte, sorted by code point; for a glyph shown twice the upper half wins, then
// 0x20-0x7E, then 437's glyphs of the control bytes.
Reverse make_reverse(const CodePageTable& t) {
  Reverse r;
  const auto add = [&](int from, int to) {
    for (int b = from; b < to; ++b) {
      const char32_t cp = t[static_cast<std::size_t>(b)];
      if (cp == 0xFFFD) continue;
      const bool known = std::any_of(r.begin(), r.end(), [&](auto& e) { return e.first == cp; });
      if (!known) r.emplace_back(cp, static_cast<std::uint8_t>(b));
    }
  };
  // The first byte added for a code point stays, so these calls run in order of priority. Byte 0
  // is left out; code_page_byte answers code points below 0x80 itself.
  add(0x80, 0x100);
  add(0x20, 0x7F);
  add(0x01, 0x20);
  add(0x7F, 0x80);
  std::sort(r.begin(), r.end());
  return r;
}

// The page must be one of CODE_PAGES, since an unlisted one would index past the end;
// code_page_byte checks the page before it comes here.
const Reverse& reverse_of(int page) {
  static const std::array<Reverse, CODE_PAGES.size()> all = [] {
    std::array<Reverse, CODE_PAGES.size()> a;
    for (std::size_t i = 0; i < CODE_PAGES.size(); ++i)
      a[i] = make_reverse(*table_of(CODE_PAGES[i]));
    return a;
  }();
  const auto it = std::find(CODE_PAGES.begin(), CODE_PAGES.end(), page);
  return all[static_cast<std::size_t>(it - CODE_PAGES.begin())];
}

bool lookup(const Reverse& r, char32_t cp, std::uint8_t* out) {
  // Byte 0 is the smallest partner for cp, so the search lands on the pair of cp whatever its byte
  // is.
  const auto it = std::lower_bound(r.begin(), r.end(), std::make_pair(cp, std::uint8_t{0}));
  if (it == r.end() || it->first != cp) return false;
  *out = it->second;
  return true;
}

int page_or_active(int page) { return page == 0 ? g_active : page; }

// What a frame or block glyph becomes where the page lacks it: the mixed single/double
// lines as the double ones, the half blocks as the full one.
struct Nearest {
  char32_t glyph;
  char32_t nearest;
};
constexpr std::array<Nearest, 20> kNearest = {{
    {0x2561, 0x2563}, {0x2562, 0x2563}, {0x2556, 0x2557}, {0x2555, 0x2557}, {0x255C, 0x255D},
    {0x255B, 0x255D}, {0x255E, 0x2560}, {0x255F, 0x2560}, {0x2567, 0x2569}, {0x2568, 0x2569},
    {0x2564, 0x2566}, {0x2565, 0x2566}, {0x2559, 0x255A}, {0x2558, 0x255A}, {0x2552, 0x2554},
    {0x2553, 0x2554}, {0x256B, 0x256C}, {0x256A, 0x256C}, {0x258C, 0x2588}, {0x2590, 0x2588},
}};

}  // namespace

void code_page_reset_state() {
  g_active = CODE_PAGE_DEFAULT;
  g_note_function = nullptr;
  g_note_written = false;
}

bool code_page_provided(int page) { return table_of(page) != nullptr; }

int code_page_active() { return g_active; }

// A refused page leaves the active one in place. g_active changes before the device is told, so a
// device that asks for the active page sees the new one; selecting the current page again succeeds
// without a call.
bool code_page_select(int page) {
  if (!code_page_provided(page)) return false;
  if (page != g_active) {
    g_active = page;
    platform_device().code_page_changed();
  }
  return true;
}

char32_t code_page_glyph(int page, std::uint8_t ch) {
  const CodePageTable* t = table_of(page_or_active(page));
  return t == nullptr ? char32_t{0xFFFD} : (*t)[ch];
}

// Tries ASCII as itself, then the page's reverse list, then the aliases. An alias counts only
// after the exact search failed: U+03B2 gets its own byte on a page with Greek beta, but 0xE1, the
// sharp s, on page 437. With nothing found, *out keeps its value; a null out just asks whether a
// byte exists.
bool code_page_byte(int page, char32_t cp, std::uint8_t* out) {
  page = page_or_active(page);
  if (!code_page_provided(page)) return false;
  std::uint8_t b = 0;
  bool found = cp < 0x80;
  if (found) b = static_cast<std::uint8_t>(cp);
  if (!found) found = lookup(reverse_of(page), cp, &b);
  for (const Alias& a : kAliases) {
    if (!found && a.cp == cp) found = lookup(reverse_of(page), a.glyph, &b);
  }
  if (found && out != nullptr) *out = b;
  return found;
}

std::string to_utf8(std::string_view bytes) {
  const CodePageTable& t = *table_of(g_active);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) utf8_append(out, t[static_cast<unsigned char>(c)]);
  return out;
}

std::string to_page(std::string_view utf8, std::size_t* missing) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t lacking = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = utf8_next(utf8, &i);
    std::uint8_t b = CODE_PAGE_REPLACEMENT;
    // A malformed byte and a real U+FFFD both count as missing; each decoded code point yields
    // exactly one output byte.
    if (cp == 0xFFFD || !code_page_byte(g_active, cp, &b)) {
      b = CODE_PAGE_REPLACEMENT;
      ++lacking;
    }
    out += static_cast<char>(b);
  }
  if (missing != nullptr) *missing = lacking;
  return out;
}

// Needs *i inside the text. Advances past a whole valid sequence, or by one byte on malformed
// input, so a loop always ends and picks up again at the next byte: E2 82 41 gives 0xFFFD twice,
// then 'A'.
char32_t utf8_next(std::string_view text, std::size_t* i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(*i);
  int len = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++*i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++*i;
    return 0xFFFD;
  }
  if (*i + static_cast<std::size_t>(len) > text.size()) {
    ++*i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byte(*i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point each length may carry, indexed by length: C0 80 decodes to 0, under 0x80,
  // and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += static_cast<std::size_t>(len);
  return cp;
}

void utf8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool utf8_multibyte(std::string_view text) {
  bool multi = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = utf8_next(text, &i);
    // A real U+FFFD takes three bytes, EF BF BD, while a decoding error advances by one; that
    // tells them apart.
    if (cp == 0xFFFD && !(i - at == 3 && text.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    multi = multi || i - at > 1;
  }
  return multi;
}

// Goes from the 437 byte to its glyph, then to the active page's byte. On page 850, 0xB5 is
// U+2561, which 850 lacks, so kNearest offers U+2563 and the result is 0xB9.
std::uint8_t code_page_draw(std::uint8_t b437) {
  if (g_active == 437) return b437;
  const char32_t glyph = code_page_glyph(437, b437);
  std::uint8_t b = 0;
  if (code_page_byte(g_active, glyph, &b)) return b;
  for (const Nearest& n : kNearest) {
    if (n.glyph == glyph && code_page_byte(g_active, n.nearest, &b)) return b;
  }
  return CODE_PAGE_REPLACEMENT;
}

std::string code_page_missing_437(int page) {
  std::string out;
  if (!code_page_provided(page)) return out;
  for (int b = 0x80; b < 0x100; ++b) {
    const char32_t glyph = code_page_glyph(437, static_cast<std::uint8_t>(b));
    // Aliases count as present here, the kNearest substitutes do not.
    if (!code_page_byte(page, glyph, nullptr)) utf8_append(out, glyph);
  }
  return out;
}

void code_page_note_text(const char* function, std::string_view text) {
  // Keeps the pointer, not a copy, so the name must live until the flush; a string literal does.
  if (g_note_function == nullptr && utf8_multibyte(text)) g_note_function = function;
}

void code_page_note_flush() {
  if (g_note_function == nullptr || g_note_written) return;
  g_note_written = true;
  std::fprintf(stderr,
               "textui: %s was given UTF-8 text, but the screen holds bytes of code page %d: "
               "convert it with to_page() (and what comes back with to_utf8())\n",
               g_note_function, g_active);
}

}  // namespace textui
