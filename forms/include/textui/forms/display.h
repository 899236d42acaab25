// Form display and field access: showing a loaded form at a screen position, taking it off,
// finding fields by name, reading and setting values (field numbers from 1), the current
// choice entry, and the field flags.
#pragma once

#include <cstdint>

#include <textui/forms/records.h>

namespace textui {

// form_set_attr operations.
inline constexpr std::int16_t FA_CLEAR_A = 1;
inline constexpr std::int16_t FA_SET_A = 2;
inline constexpr std::int16_t FA_SHOW = 3;
inline constexpr std::int16_t FA_HIDE = 4;
inline constexpr std::int16_t FA_CLEAR_B = 5;
inline constexpr std::int16_t FA_SET_B = 6;
inline constexpr std::int16_t FA_SET_C = 7;
inline constexpr std::int16_t FA_CLEAR_C = 8;
// A buffer of this size holds any entry form_get_choice copies: the longest list of a form
// file (FORM_TEXT_MAX) and its terminator.
inline constexpr int FORM_CHOICE_BUFFER = FORM_TEXT_MAX + 1;

// form_show: saves the screen under the form and draws it with its top-left corner at the
// absolute x, y; 1 unless loaded and fitting a rectangle the size of the active window.
std::int16_t form_show(Form* form, std::int16_t x, std::int16_t y);
// form_hide: puts the saved cells back; 1 unless shown.
std::int16_t form_hide(Form* form);
// form_draw_field: redraws field index i (0-based) of a shown form; nothing otherwise. An
// FF_HIDDEN field is a bar of blanks in its background's colour: its value is not drawn.
void form_draw_field(Form* form, std::int16_t index);
// form_find_field: the number of the first field of that name (ASCII letters case-blind), or
// 0; also stored through out (if not null) unless the form is not loaded.
std::int16_t form_find_field(const Form* form, const char* name, std::int16_t* out);
// form_get_value: copies the value into the variant of the field's type; an FT_STRING text
// goes into the caller's buffer value->as_text points to, which must hold the field's width
// + 1 bytes (FormField::width, at most 256). 1 when not loaded, out of range, protected, of
// no type, or a string field without a buffer.
std::int16_t form_get_value(const Form* form, std::int16_t number, FieldValue* value);
// form_set_value: validates, asks on_change, stores and redraws; 1 when refused.
std::int16_t form_set_value(Form* form, std::int16_t number, const FieldValue* value);
// form_set_attr: sets or clears one flag (FA_*) and redraws; 1 when refused.
std::int16_t form_set_attr(Form* form, std::int16_t number, std::int16_t op);
// form_get_choice: copies the current entry of an FT_CHOICE field, terminated, into buffer,
// which must hold the longest entry of the list and the terminator (FORM_CHOICE_BUFFER bytes
// hold any entry of a loaded list). 1 when not loaded, out of range or not a choice field.
std::int16_t form_get_choice(const Form* form, std::int16_t number, char* buffer);

}  // namespace textui
