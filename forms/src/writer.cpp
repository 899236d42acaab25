/*
 * Builds the bytes of a form file in memory, in the order the loader reads them: header, form
 * record, then each field's record with its text behind it. The flags, width and type stored in a
 * record tell the loader which bytes follow, so put_field must branch on those same values. Field
 * values are not validated, so a form from form_read_raw can be written back unchecked.
 */
#include <textui/forms/writer.h>

#include <cstring>

#include <textui/forms/loader.h>

#include "form_file_layout.h"

namespace textui {
namespace {

using namespace form_file;

// A length byte, then the text up to FORM_TEXT_MAX bytes (none for a null text).
void put_counted(std::vector<std::uint8_t>* out, const char* text) {
  // The count must fit the single length byte; longer text is cut without an error. A null text
  // becomes length 0, which the loader reads back as an empty string.
  const std::size_t n = text == nullptr ? 0 : strnlen(text, FORM_TEXT_MAX);
  out->push_back(static_cast<std::uint8_t>(n));
  out->insert(out->end(), text, text + n);
}

// The limits and initial value in the field's type; other types keep those bytes 0.
void put_values(std::uint8_t* rec, const FormField& f) {
  std::uint8_t* lower = rec + FIELD_LIMITS;
  std::uint8_t* upper = rec + field_upper_limit(f.type);
  std::uint8_t* init = rec + FIELD_INITIAL;
  switch (f.type) {
    case FT_LONG:
      put_u32(lower, static_cast<std::uint32_t>(f.min.as_long));
      put_u32(upper, static_cast<std::uint32_t>(f.max.as_long));
      put_u32(init, static_cast<std::uint32_t>(f.value.as_long));
      break;
    case FT_DOUBLE:
      put_f64(lower, f.min.as_double);
      put_f64(upper, f.max.as_double);
      put_f64(init, f.value.as_double);
      break;
    case FT_DATE:
      put_u16(lower, f.min.as_date);
      put_u16(upper, f.max.as_date);
      put_u16(init, f.value.as_date);
      break;
    case FT_LOGICAL: init[0] = f.value.as_byte; break;
    case FT_CHOICE:
      init[0] = f.value.as_byte;
      rec[FIELD_CHOICE_COUNT] = f.choice_count;
      break;
    default: break;
  }
}

void put_field(std::vector<std::uint8_t>* out, const FormField& f) {
  std::uint8_t rec[FIELD_RECORD_SIZE] = {};
  // At most FIELD_NAME_MAX bytes are copied into the zeroed record, so the last byte of the name's
  // place stays NUL.
  std::memcpy(rec + FIELD_NAME, f.name, strnlen(f.name, FIELD_NAME_MAX));
  rec[FIELD_TYPE] = f.type;
  rec[FIELD_WIDTH] = f.width;
  rec[FIELD_DECIMALS] = f.decimals;
  rec[FIELD_FORMAT] = f.format;
  rec[FIELD_COLUMN] = f.column;
  rec[FIELD_ROW] = f.row;
  rec[FIELD_HAS_MIN] = f.has_min;
  rec[FIELD_HAS_MAX] = f.has_max;
  rec[FIELD_HAS_INITIAL] = f.has_initial;
  rec[FIELD_HAS_AUX] = f.has_aux_text;
  rec[FIELD_COLOUR] = f.colour;
  rec[FIELD_FLAGS] = f.flags;
  put_values(rec, f);
  out->insert(out->end(), rec, rec + sizeof rec);
  switch (f.type) {
    case FT_STRING:
      if (f.has_initial) {
        const char* text = f.value.as_text != nullptr ? f.value.as_text : "";
        // The initial text has no length byte, so exactly width bytes must follow: "abc" in a
        // field of width 10 gives 3 characters and 7 zeros.
        const std::size_t n = strnlen(text, f.width);
        out->insert(out->end(), text, text + n);
        out->insert(out->end(), f.width - n, 0);
      }
      // Depends on the flag, not the pointer: once the flag is in the record, the loader expects a
      // length byte even for a null text.
      if (f.has_aux_text) put_counted(out, f.aux_text);
      break;
    case FT_CHOICE: put_counted(out, f.choice_list); break;
    case FT_TEXT: put_counted(out, f.fixed_text); break;
    default: break;
  }
}

}  // namespace

std::int16_t form_write(const Form* form, std::vector<std::uint8_t>* out) {
  out->clear();
  if (form->field_count > FORM_MAX_FIELDS) return 1;
  // All fields are checked before the first byte is added, so a refused form leaves out empty, not
  // half written.
  for (int i = 0; i < form->field_count; ++i) {
    if (form->fields[i] == nullptr) return 1;
  }
  std::uint8_t header[FORM_HEADER_SIZE] = {};
  for (const HeaderMark& mark : HEADER_MARKS) header[mark.offset] = mark.byte;
  std::uint8_t rec[FORM_RECORD_SIZE] = {};
  put_u16(rec + FORM_FIELD_COUNT, form->field_count);
  rec[FORM_COLOUR] = form->colour;
  std::memcpy(rec + FORM_TITLE, form->title, strnlen(form->title, FORM_TITLE_MAX));
  rec[FORM_HEIGHT] = form->height;
  rec[FORM_WIDTH] = form->width;
  rec[FORM_BORDER] = form->border_style;
  rec[FORM_TITLE_COLOUR] = form->title_colour;
  out->assign(header, header + sizeof header);
  out->insert(out->end(), rec, rec + sizeof rec);
  for (int i = 0; i < form->field_count; ++i) put_field(out, *form->fields[i]);
  return 0;
}

}  // namespace textui
