// Field value conversion: dates and day numbers (1 = 1 January 1900), logical words, choice
// list entries, and the display text of a field. Text results live in one static buffer per
// operation, overwritten by its next call.
#pragma once

#include <cstdint>

#include <textui/forms/records.h>

namespace textui {

// Date orders (FT_DATE format).
inline constexpr std::uint8_t DATE_DMY = 1;
inline constexpr std::uint8_t DATE_MDY = 2;
// Logical styles (FT_LOGICAL format); any other style shows "+++++" / "-----".
inline constexpr std::uint8_t LOGICAL_TRUE_FALSE = 1;
inline constexpr std::uint8_t LOGICAL_YES_NO = 2;
inline constexpr std::uint8_t LOGICAL_ON_OFF = 3;
// bool_parse result for a text that is no word of the style.
inline constexpr std::uint8_t BOOL_UNKNOWN = 2;
// Longest display text; wider fields and longer fixed texts are cut to it.
inline constexpr int FIELD_TEXT_MAX = 131;
// date_format of day number 0, which is no date.
inline constexpr const char* DATE_NONE_TEXT = "--.--.--";

// date_parse: "TODAY", "TOMORROW", "YESTERDAY" (by the clock) or an 8-character date with
// "." or "/" separators read in the order; the day number, 0 when not accepted.
std::uint16_t date_parse(const char* text, std::uint8_t order);
// date_format: the day number as "DD.MM.YY" ("MM.DD.YY" for DATE_MDY); DATE_NONE_TEXT for 0.
const char* date_format(std::uint16_t day, std::uint8_t order);
// bool_parse: 1 for a true word of the style, 0 for a false word, BOOL_UNKNOWN otherwise.
std::uint8_t bool_parse(const char* text, std::uint8_t style);
// bool_format: the word of the style for the value (width 1 gives "1"/"0" in the on/off style).
const char* bool_format(std::uint8_t value, std::uint8_t style, std::uint8_t width);
// choice_item: entry n (from 0) of the separated list, or the empty text.
const char* choice_item(std::int16_t n, char separator, const char* list);
// field_format: the text that shows the field's current value (at most FIELD_TEXT_MAX).
const char* field_format(const FormField* field);

}  // namespace textui
