// The form file: offsets inside its records, and finding and opening it by name.
#pragma once

#include <cstdint>
#include <cstdio>

namespace textui::form_file {

struct HeaderMark {
  int offset;
  std::uint8_t byte;
};
inline constexpr HeaderMark HEADER_MARKS[] = {{0, 'T'}, {22, '3'}, {24, '1'}, {41, 'K'}};

// Form record (from file offset 59).
inline constexpr int FORM_FIELD_COUNT = 0;  // 16 bits
inline constexpr int FORM_COLOUR = 2;
inline constexpr int FORM_TITLE = 4;  // 77 bytes
inline constexpr int FORM_HEIGHT = 83;
inline constexpr int FORM_WIDTH = 84;
inline constexpr int FORM_BORDER = 85;
inline constexpr int FORM_TITLE_COLOUR = 86;

// Field record.
inline constexpr int FIELD_NAME = 0;  // 9 bytes
inline constexpr int FIELD_TYPE = 9;
inline constexpr int FIELD_WIDTH = 10;
inline constexpr int FIELD_DECIMALS = 11;
inline constexpr int FIELD_FORMAT = 12;
inline constexpr int FIELD_COLUMN = 13;
inline constexpr int FIELD_ROW = 14;
inline constexpr int FIELD_HAS_MIN = 15;
inline constexpr int FIELD_HAS_MAX = 16;
inline constexpr int FIELD_HAS_INITIAL = 17;
inline constexpr int FIELD_HAS_AUX = 18;
inline constexpr int FIELD_LIMITS = 20;  // 16 bytes
inline constexpr int FIELD_COLOUR = 36;
inline constexpr int FIELD_FLAGS = 38;
inline constexpr int FIELD_INITIAL = 40;  // 8 bytes

enum class OpenResult { opened, not_found, too_long };

// open: finds the file for the form name by the loader's rules; path receives the composed
// path (at most 255 characters, for messages), *out the open stream.
OpenResult open(const char* name, char* path, std::FILE** out);

}  // namespace textui::form_file
