// The form file's layout, the one definition the loader reads and the writer writes by: a
// header with four marks, the form record, then per field a record followed by its type's data.
// Offsets count from the start of their record; every number is little-endian.
#pragma once

#include <cstdint>
#include <cstring>

#include <textui/forms/loader.h>
#include <textui/forms/records.h>

namespace textui::form_file {

// Header (FORM_HEADER_SIZE bytes): the marks a form file carries; the other bytes are free.
struct HeaderMark {
  int offset;
  std::uint8_t byte;
};
inline constexpr HeaderMark HEADER_MARKS[] = {{0, 'T'}, {22, '3'}, {24, '1'}, {41, 'K'}};

// Form record (FORM_RECORD_SIZE bytes, after the header).
inline constexpr int FORM_FIELD_COUNT = 0;  // 16 bits
inline constexpr int FORM_COLOUR = 2;
inline constexpr int FORM_TITLE = 4;  // FORM_TITLE_MAX + 1 bytes, NUL-padded
inline constexpr int FORM_HEIGHT = 83;
inline constexpr int FORM_WIDTH = 84;
inline constexpr int FORM_BORDER = 85;
inline constexpr int FORM_TITLE_COLOUR = 86;

// Field record (FIELD_RECORD_SIZE bytes).
inline constexpr int FIELD_NAME = 0;  // FIELD_NAME_MAX + 1 bytes, NUL-padded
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
inline constexpr int FIELD_LIMITS = 20;  // 16 bytes: the lower limit, then the upper one
inline constexpr int FIELD_COLOUR = 36;
inline constexpr int FIELD_FLAGS = 38;
inline constexpr int FIELD_INITIAL = 40;       // 8 bytes: the initial value
inline constexpr int FIELD_CHOICE_COUNT = 41;  // a choice field's entry count

// value_size: the bytes of a long, double or date value in the limits and the initial value;
// 0 for the other types.
constexpr int value_size(int type) {
  return type == FT_LONG ? 4 : type == FT_DOUBLE ? 8 : type == FT_DATE ? 2 : 0;
}
// field_upper_limit: where a field of the type keeps its upper limit.
constexpr int field_upper_limit(int type) { return FIELD_LIMITS + value_size(type); }

// get_u16, get_u32, get_f64: the number stored at p.
inline std::uint16_t get_u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t get_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline double get_f64(const std::uint8_t* p) {
  const std::uint64_t bits = get_u32(p) | static_cast<std::uint64_t>(get_u32(p + 4)) << 32;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
// put_u16, put_u32, put_f64: store the number at p.
inline void put_u16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_u32(std::uint8_t* p, std::uint32_t v) {
  put_u16(p, v);
  put_u16(p + 2, v >> 16);
}
inline void put_f64(std::uint8_t* p, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  put_u32(p, static_cast<std::uint32_t>(bits));
  put_u32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace textui::form_file
