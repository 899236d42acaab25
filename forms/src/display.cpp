/*
 * Puts a loaded form on the screen and takes it off, and reads and changes its fields. form_show
 * saves the covered cells, records the position and draws the frame and fields; form_hide puts the
 * cells back. Field changes end in form_draw_field, which does nothing unless the form is shown,
 * so the same calls also work on a form that is only loaded. Drawing moves the console's window
 * and attribute, and the entry points that draw restore the caller's state afterwards.
 */
#include <textui/forms/display.h>
#include <textui/platform/code_page.h>

#include <algorithm>
#include <cstring>

#include <textui/console.h>
#include <textui/forms/convert.h>
#include <textui/forms/validate.h>
#include <textui/platform/ascii.h>

#include "forms_internal.h"

namespace textui {
namespace {

// Makes the shown form's interior the active window; false when the frame leaves none.
bool enter_interior(const Form* form) {
  // A frame takes one cell on each side, so three is the least size with an interior cell.
  if (form->width < 3 || form->height < 3) return false;
  // A form 20 wide at column 10 has its interior in columns 11 to 28. Field positions are relative
  // to this window. The caller must save the console state first and restore it, even when the
  // result is false.
  screen_set_window(form->column + 1, form->row + 1, form->column + form->width - 2,
                    form->row + form->height - 2);
  // Reads the state back to learn whether the window was really set, so nothing is drawn relative
  // to some other window.
  const ScreenState st = screen_state();
  return st.win_left == form->column + 1 && st.win_top == form->row + 1;
}

// For readers and writers alike: the fields are the form's records behind pointers.
FormField* field_of(const Form* form, std::int16_t number) {
  if (form->state == FORM_NOT_LOADED || number < 1 || number > form->field_count) return nullptr;
  return form->fields[number - 1];
}

}  // namespace

// Rebuilds the save record from the form, so position and size must still be those form_show saved
// with. The form's state is left to the caller.
void put_back_saved_cells(Form* form) {
  SavedCells saved{form->column, form->row, form->width, form->height, form->saved_cells};
  saved_cells_restore(&saved);
  saved_cells_release(&saved);
  form->saved_cells = saved.cells;
}

std::int16_t form_show(Form* form, std::int16_t x, std::int16_t y) {
  if (form->state != FORM_LOADED) return 1;
  const ScreenState st = screen_state();
  const int win_w = st.win_right - st.win_left + 1;
  const int win_h = st.win_bottom - st.win_top + 1;
  // In a window 80 wide, a form 20 wide fits up to x = 61, as 61 + 20 - 1 = 80.
  if (x < 1 || x + form->width - 1 > win_w || y < 1 || y + form->height - 1 > win_h) return 1;
  const int right = x + form->width - 1;
  const int bottom = y + form->height - 1;
  SavedCells saved{x, y, form->width, form->height, nullptr};
  // Saving comes before any change to the form or screen, so a failure leaves the form merely
  // loaded.
  if (!saved_cells_save(&saved)) return 1;
  form->saved_cells = saved.cells;
  form->column = static_cast<std::uint8_t>(x);
  form->row = static_cast<std::uint8_t>(y);
  // Position and state must be set before drawing: enter_interior reads the position, and
  // form_draw_field ignores a form that is not shown.
  form->state = FORM_SHOWN;
  if (form->width != 0 && form->height != 0) {
    screen_set_attr(form->colour);
    screen_set_window(x, y, right, bottom);
    draw_frame(1, 1, form->width, form->height, form->colour, form->title_colour,
               form->border_style, form->title[0] != '\0' ? form->title : nullptr);
    if (enter_interior(form)) screen_clear_window();
    // Leaves the frame's window before the fields are drawn, so each form_draw_field call saves
    // and restores the caller's state.
    restore_console_state(st);
    for (int i = 0; i < form->field_count; ++i) form_draw_field(form, static_cast<std::int16_t>(i));
  }
  restore_console_state(st);
  return 0;
}

std::int16_t form_hide(Form* form) {
  if (form->state != FORM_SHOWN) return 1;
  put_back_saved_cells(form);
  form->state = FORM_LOADED;
  return 0;
}

void form_draw_field(Form* form, std::int16_t index) {
  if (form->state != FORM_SHOWN || index < 0 || index + 1 > form->field_count) return;
  const FormField* f = form->fields[index];
  const ScreenState st = screen_state();
  // Without an interior there is nowhere inside the form to draw.
  if (enter_interior(form)) {
    const char* text = field_format(f);
    std::uint8_t attr = f->colour;
    char blanks[FIELD_TEXT_MAX + 1];
    if (f->flags & FF_HIDDEN) {
      // Blanks, not the value in the background's colour: the cells go to the terminal, its
      // selection, screen readers and dumps, and a terminal without colour would show them.
      const std::uint8_t bg = (f->colour >> 4) & 7;
      // Foreground and background become the same colour: 0x1F gives 0x11.
      attr = static_cast<std::uint8_t>(bg << 4 | bg);
      // The bar is as long as the formatted text. A string is padded to its width there, so the
      // bar does not show how long the value is.
      const std::size_t n = std::min(std::strlen(text), sizeof blanks - 1);
      std::memset(blanks, ' ', n);
      blanks[n] = '\0';
      text = blanks;
    }
    screen_set_attr(attr);
    put_text_at(f->column, f->row, text);
  }
  restore_console_state(st);
}

std::int16_t form_find_field(const Form* form, const char* name, std::int16_t* out) {
  if (form->state == FORM_NOT_LOADED) return 0;
  std::int16_t found = 0;
  for (int i = 0; name != nullptr && i < form->field_count && found == 0; ++i) {
    const char* field_name = form->fields[i]->name;
    // Unnamed fields are skipped, so an empty name finds nothing.
    if (field_name[0] == '\0') continue;
    if (ascii_same_ignoring_case(field_name, name)) found = static_cast<std::int16_t>(i + 1);
  }
  if (out != nullptr) *out = found;
  return found;
}

std::int16_t form_get_value(const Form* form, std::int16_t number, FieldValue* value) {
  const FormField* f = field_of(form, number);
  if (f == nullptr || (f->flags & FF_PROTECTED)) return 1;
  switch (f->type) {
    case FT_LONG: value->as_long = f->value.as_long; return 0;
    case FT_DOUBLE: value->as_double = f->value.as_double; return 0;
    case FT_STRING:
      if (value->as_text == nullptr) return 1;
      std::memcpy(value->as_text, f->value.as_text, std::strlen(f->value.as_text) + 1);
      return 0;
    case FT_DATE: value->as_date = f->value.as_date; return 0;
    case FT_LOGICAL:
    case FT_CHOICE: value->as_byte = f->value.as_byte; return 0;
    // Succeeds without touching the caller's value, since a fixed text has none.
    case FT_TEXT: return 0;
    default: return 1;
  }
}

std::int16_t form_set_value(Form* form, std::int16_t number, const FieldValue* value) {
  FormField* f = field_of(form, number);
  if (f == nullptr || (f->flags & FF_PROTECTED)) return 1;
  if (!field_validate(value, f)) return 1;
  // The callback runs before the store, so it still finds the old value in the field and can
  // compare it with the proposed one. It must leave the field record in place, as f is used
  // afterwards.
  if (form->on_change != nullptr && form->on_change(form, number, value) == 0) return 1;
  switch (f->type) {
    case FT_LONG: f->value.as_long = value->as_long; break;
    case FT_DOUBLE: f->value.as_double = value->as_double; break;
    case FT_STRING: {
      // Validation bounded the length by the width, but the change callback ran since and the
      // text is the caller's: copy at most width bytes into the buffer of width + 1.
      const std::size_t n = strnlen(value->as_text, f->width);
      code_page_note_text("form_set_value", std::string_view(value->as_text, n));
      std::memcpy(f->value.as_text, value->as_text, n);
      f->value.as_text[n] = '\0';
      break;
    }
    case FT_DATE: f->value.as_date = value->as_date; break;
    case FT_LOGICAL:
    case FT_CHOICE: f->value.as_byte = value->as_byte; break;
    default: return 1;
  }
  form_draw_field(form, static_cast<std::int16_t>(number - 1));
  return 0;
}

std::int16_t form_set_attr(Form* form, std::int16_t number, std::int16_t op) {
  FormField* f = field_of(form, number);
  if (f == nullptr || op < FA_CLEAR_A || op > FA_CLEAR_C) return 1;
  // Indexed by the operation number; entry 0 is filler because operations start at 1. FF_PROTECTED
  // is not in the table, so protection cannot be changed here.
  constexpr std::uint8_t kFlag[] = {0,        FF_APP_A, FF_APP_A, FF_HIDDEN, FF_HIDDEN,
                                    FF_APP_B, FF_APP_B, FF_APP_C, FF_APP_C};
  // The setting operations are listed by name because the numbers do not alternate: FA_SET_A is 2
  // but FA_SET_C is 7.
  const bool set = op == FA_SET_A || op == FA_HIDE || op == FA_SET_B || op == FA_SET_C;
  if (set) {
    f->flags |= kFlag[op];
  } else {
    f->flags &= static_cast<std::uint8_t>(~kFlag[op]);
  }
  form_draw_field(form, static_cast<std::int16_t>(number - 1));
  return 0;
}

// Unlike form_get_value, this also answers for a protected field. A value that picks no entry
// yields an empty text and still returns 0.
std::int16_t form_get_choice(const Form* form, std::int16_t number, char* buffer) {
  const FormField* f = field_of(form, number);
  if (f == nullptr || f->type != FT_CHOICE) return 1;
  const char* entry =
      choice_item(static_cast<std::int16_t>(f->value.as_byte - 1), '|', f->choice_list);
  // The copy outlives the static buffer, which the next choice_item call overwrites.
  std::memcpy(buffer, entry, std::strlen(entry) + 1);
  return 0;
}

}  // namespace textui
