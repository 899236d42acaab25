// Form records: the form, its field records, the value holder, and the fixed vocabularies of
// field types, field flags, date codes and form states.
#pragma once

#include <cstdint>

#include <textui/platform/screen.h>

namespace textui {

// Field types; any other value is never valid.
inline constexpr std::uint8_t FT_LONG = 1;
inline constexpr std::uint8_t FT_DOUBLE = 2;
inline constexpr std::uint8_t FT_STRING = 3;
inline constexpr std::uint8_t FT_DATE = 4;
inline constexpr std::uint8_t FT_LOGICAL = 5;
inline constexpr std::uint8_t FT_CHOICE = 6;
inline constexpr std::uint8_t FT_TEXT = 7;

// Field flags; 0x20, 0x40 and 0x80 are reserved.
inline constexpr std::uint8_t FF_APP_A = 0x01;
inline constexpr std::uint8_t FF_HIDDEN = 0x02;
inline constexpr std::uint8_t FF_PROTECTED = 0x04;
inline constexpr std::uint8_t FF_APP_B = 0x08;
inline constexpr std::uint8_t FF_APP_C = 0x10;

// Date codes in the limits and the initial value of an FT_DATE field of a form file.
inline constexpr std::uint16_t DATE_YESTERDAY = 0xFFFD;
inline constexpr std::uint16_t DATE_TODAY = 0xFFFE;
inline constexpr std::uint16_t DATE_TOMORROW = 0xFFFF;

// Form states.
inline constexpr std::uint8_t FORM_NOT_LOADED = 0;
inline constexpr std::uint8_t FORM_LOADED = 1;
inline constexpr std::uint8_t FORM_SHOWN = 2;

// Limits.
inline constexpr int FORM_MAX_FIELDS = 128;
inline constexpr int FIELD_NAME_MAX = 8;
inline constexpr int FORM_TITLE_MAX = 76;
inline constexpr int FORM_TEXT_MAX = 255;  // lists, fixed texts, auxiliary texts

// One field value; the field's type chooses the member in use.
union FieldValue {
  std::int32_t as_long;   // FT_LONG
  double as_double;       // FT_DOUBLE
  char* as_text;          // FT_STRING: the field's own buffer, or the caller's text
  std::uint16_t as_date;  // FT_DATE: day number
  std::uint8_t as_byte;   // FT_LOGICAL (0 false), FT_CHOICE (entry number from 1)
};

struct FormField {
  char name[FIELD_NAME_MAX + 1];
  std::uint8_t type;
  std::uint8_t width;
  std::uint8_t decimals;
  std::uint8_t format;  // FT_DATE: date order; FT_LOGICAL: logical style
  std::uint8_t column;  // 1-based, inside the frame
  std::uint8_t row;
  std::uint8_t has_min;
  std::uint8_t has_max;
  std::uint8_t has_initial;   // FT_STRING, as read from the file
  std::uint8_t has_aux_text;  // FT_STRING, as read from the file
  FieldValue min;             // in the field's type (FT_LONG, FT_DOUBLE, FT_DATE)
  FieldValue max;
  std::uint8_t colour;
  std::uint8_t flags;
  FieldValue value;           // not used by FT_TEXT
  std::uint8_t choice_count;  // FT_CHOICE: entries the value may choose from
  char* choice_list;          // FT_CHOICE: entries separated by "|", owned
  char* fixed_text;           // FT_TEXT: the text shown, owned
  char* aux_text;             // FT_STRING: auxiliary text or null, owned
};

struct Form;
// Change callback: 0 refuses the proposed value, anything else lets it be stored.
using FormChangeFn = std::int16_t (*)(Form* form, std::int16_t field, const FieldValue* value);

struct Form {
  std::uint16_t field_count;
  std::uint8_t colour;  // frame and interior
  char title[FORM_TITLE_MAX + 1];
  std::uint8_t column;  // top-left frame corner while shown, absolute
  std::uint8_t row;
  std::uint8_t height;  // frame included
  std::uint8_t width;
  std::uint8_t border_style;
  std::uint8_t title_colour;
  std::uint8_t state;
  FormField* fields[FORM_MAX_FIELDS];  // field number n is entry n - 1
  FormChangeFn on_change;
  Cell* saved_cells;  // height x width cells while shown
};

}  // namespace textui
