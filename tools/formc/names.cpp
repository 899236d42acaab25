#include "names.h"

#include <cstdio>
#include <cstdlib>

namespace textui::formc {
namespace {

constexpr std::string_view kColours[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue", "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "white"};

}  // namespace

std::string_view colour_name(int colour) { return kColours[colour & 15]; }

std::optional<int> colour_by_name(std::string_view word) {
  for (int i = 0; i < 16; ++i) {
    if (kColours[i] == word) return i;
  }
  std::string s(word);
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (!s.empty() && *end == '\0' && v >= 0 && v <= 15) return static_cast<int>(v);
  return std::nullopt;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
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

std::string attribute_text(std::uint8_t attr) {
  std::string out(colour_name(attr & 15));
  out += " on ";
  out += colour_name((attr >> 4) & 7);
  if (attr & 0x80) out += " blink";
  return out;
}

}  // namespace textui::formc
