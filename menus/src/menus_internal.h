// Internals shared by the menus layer's sources.
#pragma once

#include <cstdint>

namespace textui::menus_detail {

// The function key that ended the last menu (2 to 12), or 0; one for the whole program.
extern std::int16_t last_fkey;

// displayed_text: the text shown for an item or title; with hot-key letters it skips the
// letter (an empty entry shows as empty).
const char* displayed_text(const char* entry, std::uint8_t hot_attr);
// hot_mark_position: 0-based place in the displayed text where the hot-key letter is marked
// (first occurrence, exact case), or -1 when there is none to mark.
int hot_mark_position(const char* entry, std::uint8_t hot_attr);
// hot_letter_matches: the entry's hot-key letter is the character, both in upper case.
bool hot_letter_matches(const char* entry, std::uint8_t ch);

}  // namespace textui::menus_detail
