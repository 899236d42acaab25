/*
 * Converts between the words of a form description and the values behind them. Reading goes
 * through one colour table and, for words not in it, the integer parser; writing uses the same
 * table, so a written colour name reads back as the same number. A word that fits nothing yields
 * nullopt, and the caller decides what to report.
 */
#include "names.h"

#include <textui/platform/code_page.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace textui::formc {
namespace {

// The position is the colour number, so the order must not change.
constexpr std::string_view kColours[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue", "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "white"};

}  // namespace

// The mask keeps the index inside the table: 16 wraps to black.
std::string_view colour_name(int colour) { return kColours[colour & 15]; }

std::optional<int> colour_by_name(std::string_view word) {
  for (int i = 0; i < 16; ++i) {
    if (kColours[i] == word) return i;
  }
  // No name matched, so a number is tried: "0x0F" gives 15, "16" gives nullopt.
  std::optional<long long> v = integer_word(word);
  if (v && *v >= 0 && *v <= 15) return static_cast<int>(*v);
  return std::nullopt;
}

std::optional<long long> integer_word(std::string_view word) {
  const std::string s(word);
  std::size_t at = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const bool hex = s.size() > at + 1 && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X');
  if (hex) at += 2;
  const auto first = at < s.size() ? static_cast<unsigned char>(s[at]) : 0;
  // strtoll would itself skip blanks or take a second sign, so the first character after sign and
  // prefix must be a digit.
  if (!(hex ? std::isxdigit(first) : std::isdigit(first))) return std::nullopt;
  // Base 10 unless marked: a leading zero is no octal here.
  char* end = nullptr;
  // strtoll reports overflow only through errno, so an older value must be cleared first.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
  if (*end != '\0' || errno != 0) return std::nullopt;
  return v;
}

std::string quote(std::string_view text, int page) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    const char32_t glyph = page != 0 && b >= 0x80 ? code_page_glyph(page, b) : 0;
    std::uint8_t back = 0;
    // The byte is written as its character only if the page maps that character back to the same
    // byte; otherwise it falls through to the \xNN form, which loses nothing.
    if (glyph != 0 && code_page_byte(page, glyph, &back) && back == b) {
      utf8_append(out, glyph);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The low four bits are the foreground, bits 4-6 the background: 0x9E gives "yellow on blue
// blink".
std::string attribute_text(std::uint8_t attr) {
  std::string out(colour_name(attr & 15));
  out += " on ";
  out += colour_name((attr >> 4) & 7);
  if (attr & 0x80) out += " blink";
  return out;
}

}  // namespace textui::formc
