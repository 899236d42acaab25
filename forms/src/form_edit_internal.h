// Internals of form editing: a field's text in the line editor and back, and the refusal
// message.
#pragma once

#include <cstddef>
#include <cstdint>

#include <textui/console/line_editor.h>
#include <textui/console/saved_cells.h>
#include <textui/forms/records.h>
#include <textui/platform/screen.h>

namespace textui {

// Longest refusal message.
inline constexpr int FORM_EDIT_MESSAGE_MAX = 80;
inline constexpr const char* FORM_EDIT_VETOED = "This value is not accepted";

// edited_in_editor: the types whose text the line editor edits.
bool edited_in_editor(const FormField* f);
// edit_length: characters the editor holds for the field (a date: the 8 it shows).
int edit_length(const FormField* f);
// edit_text: the value as the user edits it, cut to size - 1 bytes.
void edit_text(const FormField* f, char* out, std::size_t size);
// edit_filter: the editor's key filter of the field's type (data: the FormField); null when
// the type takes every character.
EditFilterFn edit_filter(const FormField* f);
// text_to_value: converts an edited text into *value (FT_STRING: points to text) and checks
// it against the field; false with the reason in message (FORM_EDIT_MESSAGE_MAX + 1 bytes).
bool text_to_value(const FormField* f, char* text, FieldValue* value, char* message);

// The refusal message: a line under the form, or a box over it where the form reaches the
// screen's bottom; the cells under it are saved and put back.
struct EditMessage {
  SavedCells under{};
};
// message_show: shows text (replacing a message shown) for the field whose row is field_y.
void message_show(EditMessage* m, const Form* form, int field_y, const char* text,
                  std::uint8_t attr);
// message_hide: puts the cells back; nothing when none is shown.
void message_hide(EditMessage* m);

}  // namespace textui
