// ASCII letters and their case, the same in every locale: the C library's answer depends on
// the locale the program (or the terminal device) set, and a Latin-1 or Turkish one folds
// bytes DOS names, key names and hot keys never fold. Only 'A'-'Z' and 'a'-'z' are letters.
#pragma once

#include <cstdint>
#include <string_view>

namespace textui {

// ascii_is_letter: c is 'A'-'Z' or 'a'-'z'.
constexpr bool ascii_is_letter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// ascii_upper, ascii_lower: the letter in the other case; any other byte unchanged.
constexpr std::uint8_t ascii_upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
constexpr std::uint8_t ascii_lower(std::uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}
// ascii_same_ignoring_case: a and b are the same bytes but for the case of ASCII letters.
constexpr bool ascii_same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(static_cast<std::uint8_t>(a[i])) !=
        ascii_upper(static_cast<std::uint8_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace textui
