/*
 * Splits entries whose first character is a hot-key letter into that letter and the text to show,
 * for drawing and for matching keys.
 */
#include <cstring>

#include <textui/platform/ascii.h>

#include "menus_internal.h"

namespace textui::menus_detail {

const char* displayed_text(const char* entry, std::uint8_t hot_attr) {
  if (hot_attr == 0 || entry[0] == '\0') return entry;
  return entry + 1;
}

int hot_mark_position(const char* entry, std::uint8_t hot_attr) {
  if (hot_attr == 0 || entry[0] == '\0') return -1;
  // For "xExit" the shown text is "Exit" and the mark falls on position 1.
  const char* found = std::strchr(entry + 1, entry[0]);
  return found ? static_cast<int>(found - (entry + 1)) : -1;
}

bool hot_letter_matches(const char* entry, std::uint8_t ch) {
  // A key without a character (or an empty entry) never matches.
  if (ch == 0 || entry[0] == '\0') return false;
  return ascii_upper(static_cast<std::uint8_t>(entry[0])) == ascii_upper(ch);
}

}  // namespace textui::menus_detail
