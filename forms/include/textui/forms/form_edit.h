// Form editing: the user moves through the fields of a shown form and fills them in, until the
// form is accepted or cancelled.
//
// Editable are all fields but FT_TEXT and FF_PROTECTED ones. The current field is drawn in the
// highlight attribute with the cursor in it. An FF_HIDDEN field's value never reaches the
// screen: its cells hold blanks, and while it is edited one mask character per character.
//
//   Tab, Down            next editable field (in field order, wrapping)
//   Shift-Tab, Up        previous editable field
//   Enter                next editable field; on the last one, accept the form
//   F10, Ctrl-Enter      accept the form
//   Esc                  cancel: asks confirm_cancel (when set; 0 goes on editing), then puts
//                        every field back to its value at the start, without on_change
//   left click           go to the field clicked (in the current text field: to that column)
//
// Numbers, texts and dates are edited with the line editor's keys: Home, End, Left, Right,
// Backspace, Del, Ins (insert / overwrite, the cursor shape shows which), Ctrl-End (clear).
// In a field entered by Tab, Shift-Tab, Enter, Up, Down (or the field form_edit starts in), the
// first printable key replaces the whole value, as in data-entry programs; an editing key
// first keeps the value for editing, and so does entering by a click (the cursor goes there).
// A character the field does not take (a letter in a number, one past the width) sounds the
// error beep, once for a burst of keys such as a paste.
// A number takes digits, a leading sign and (FT_DOUBLE) one decimal point; a date, in the 8
// cells it shows in, digits, points and the words TODAY, TOMORROW, YESTERDAY or a beginning of
// one that begins no other (TOD, TOM, Y; letters are folded to upper case); a paste goes in
// cut to the field's width.
//   FT_LOGICAL  Space toggles; the short words of the style set it (T/F, Y/N, 1/0, either case)
//   FT_CHOICE   Space and Right next entry, Left previous (wrapping), a letter the next entry
//               starting with it
//
// Leaving a field, and accepting, first takes the field's text: a text the user did not change
// keeps the stored value exactly; a changed one is converted, validated against the field's type,
// width and limits and offered to the form's on_change, then stored and redrawn as by
// form_set_value. An emptied number is 0, an emptied date no date (day 0). A date with a two-digit
// year is taken in the century that puts it within the field's limits, the one nearer today when
// both do. A refused value keeps the user in the field with the text as typed, sounds the error
// beep and shows why on the row under the form (in a box over the form when the form reaches the
// screen's bottom) until the field is left:
//   "Enter a number from L to U"   (FT_LONG, FT_DOUBLE: the range the field takes and shows)
//   "This field takes no number"   (a width and limits that leave no number)
//   "Enter a date as dd.mm.yy"     ("mm.dd.yy" where the field's order reads the month first)
//   "There is no 31 February 1985", "There is no month 13", "There is no day 0"
//                                  (a text shaped as a date that names no day; the year in
//                                  the century nearer today)
//   "Enter a date from D1 to D2", "Enter a date from D1 on", "Enter a date up to D2"
//                                  (the limits, years in full: 01.01.1900)
//   "This value is not accepted"   (refused by on_change)
// A date is edited in the order it is read back in, so a field whose order is neither
// DATE_DMY nor DATE_MDY is edited month first, as date_parse reads it.
#pragma once

#include <cstdint>

#include <textui/forms/records.h>

namespace textui {

// form_edit results.
inline constexpr std::int16_t FORM_EDIT_ACCEPTED = 0;
inline constexpr std::int16_t FORM_EDIT_REFUSED = 1;
inline constexpr std::int16_t FORM_EDIT_CANCELLED = 2;
// Attribute of the refusal message unless the options set one (white on red).
inline constexpr std::uint8_t FORM_EDIT_MESSAGE_ATTR = 0x4F;

// Asked on Esc: non-zero cancels the form, 0 goes on editing.
using FormConfirmFn = std::int16_t (*)(Form* form);

struct FormEditOptions {
  std::uint8_t highlight = 0;              // the current field's attribute; 0: its colours swapped
  std::uint8_t message_attr = 0;           // the refusal message's; 0: FORM_EDIT_MESSAGE_ATTR
  FormConfirmFn confirm_cancel = nullptr;  // null: Esc cancels at once
  char mask = '*';  // shown per character of a hidden field while it is edited; ' ' or 0: none
};

// form_edit: lets the user edit the shown form, starting in field *field_no (from 1; 0 or a
// field that cannot be edited: the first editable one) and leaving in *field_no (may be null)
// the field the user was in. Options may be null. FORM_EDIT_ACCEPTED or FORM_EDIT_CANCELLED;
// FORM_EDIT_REFUSED, changing nothing, when the form is not shown, has no editable field or
// memory runs out. The console state is as on entry, the cursor in the normal shape.
std::int16_t form_edit(Form* form, std::int16_t* field_no, const FormEditOptions* options);
// form_refuse_with: said by an on_change callback as it refuses a value form_edit takes: the
// message shown for it (cut at 80 characters) instead of "This value is not accepted"; null
// or empty: that text. It holds for that one refusal.
void form_refuse_with(const char* message);

}  // namespace textui
