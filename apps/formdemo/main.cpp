// formdemo: a patient record to fill in, the form "patient" run by form_edit. Esc asks whether
// to discard the changes; an accepted record is read back and shown in a message box. The exit
// status is 0 when the record was accepted, 2 when it was discarded, 1 when the form could not
// be loaded or shown (the reason on stderr).
#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/terminal/terminal.h>
#include <textui/windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using namespace textui;

inline constexpr const char* kFormName = "patient";
inline constexpr std::int16_t kFormColumn = 11;
inline constexpr std::int16_t kFormRow = 4;
inline constexpr int kExitAccepted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitDiscarded = 2;

// Field number that digits_only compares against; main looks it up by name before it installs the
// callback, so it is set by the time form_edit runs.
std::int16_t g_pin_field = 0;

// The PIN takes digits only; every other field takes what form_edit found valid.
std::int16_t digits_only(Form* /*form*/, std::int16_t field, const FieldValue* value) {
  if (field != g_pin_field) return 1;
  // as_text may be read only after the field check above, since other fields carry dates, numbers
  // or flags in the same FieldValue. "12a4" is refused at the 'a'; an empty text skips the loop
  // and is accepted, so the PIN may be left blank.
  for (const char* p = value->as_text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
  }
  return 1;
}

std::int16_t ask_discard(Form* /*form*/) {
  // Passes on confirm_box's answer, non-zero for yes.
  return confirm_box(21, 20, make_attr(4, 15), make_attr(0, 15),
                     "Discard the changes to this record?");
}

// The record as the program reads it back.
void show_record(Form* form) {
  std::int16_t name = 0, born = 0, insure = 0, paid = 0, amount = 0, pin = 0;
  form_find_field(form, "name", &name);
  form_find_field(form, "born", &born);
  form_find_field(form, "insure", &insure);
  form_find_field(form, "paid", &paid);
  form_find_field(form, "amount", &amount);
  form_find_field(form, "pin", &pin);
  char name_text[FORM_TEXT_MAX + 1] = "";
  char insurance[FORM_CHOICE_BUFFER] = "";
  char pin_text[FORM_TEXT_MAX + 1] = "";
  FieldValue v{};
  // form_get_value puts a text field's characters where as_text points, so the buffer must be
  // attached before the call.
  v.as_text = name_text;
  form_get_value(form, name, &v);
  form_get_choice(form, insure, insurance);

  MessageBox box{};
  msgbox_init(&box, "Record saved", make_attr(15, 1), make_attr(14, 1), make_attr(15, 1),
              FRAME_DOUBLE);
  msgbox_printf(&box, "Name:          %s", name_text);
  form_get_value(form, born, &v);
  // A date of 0 means none was entered and prints as blank.
  msgbox_printf(&box, "Date of birth: %s", v.as_date != 0 ? date_format(v.as_date, DATE_DMY) : "");
  msgbox_printf(&box, "Insurance:     %s", insurance);
  form_get_value(form, paid, &v);
  msgbox_printf(&box, "Paid:          %s", bool_format(v.as_byte, LOGICAL_YES_NO, 3));
  form_get_value(form, amount, &v);
  msgbox_printf(&box, "Amount due:    %.2f", v.as_double);
  // v has carried a date, a byte and a double since the name was read, so as_text is set afresh,
  // to the PIN's own buffer.
  v.as_text = pin_text;
  form_get_value(form, pin, &v);
  // Tells only whether a PIN exists; its digits stay off the screen.
  msgbox_printf(&box, "PIN:           %s", pin_text[0] != '\0' ? "set" : "not set");
  msgbox_printf(&box, "%s", "");
  msgbox_printf(&box, "%s", "Enter ends the program.");
  // Centres the box, sized once all lines are in it: 30 columns on a screen of 80 start at (80 -
  // 30) / 2 + 1 = 26, leaving 25 free on either side.
  msgbox_show(&box, static_cast<std::int16_t>((screen_width() - box.width) / 2 + 1),
              static_cast<std::int16_t>((screen_height() - box.height) / 2 + 1));
  msgbox_free(&box);
}

}  // namespace

int main() {
  if (!terminal_start()) return 1;
  mouse_set_mode(MOUSE_ON);

  Form form{};
  FormLoadError err{};
  if (form_load_explained(&form, kFormName, &err) != 0) {
    // The terminal is given back first so that the message lands on the ordinary screen.
    terminal_stop();
    if (err.open_error != 0) {
      std::fprintf(stderr, "formdemo: the form \"%s\" cannot be opened: %s\n", kFormName, err.rule);
    } else if (err.offset < 0) {
      std::fprintf(stderr,
                   "formdemo: the form \"%s\" was not found along FORMS, the current directory "
                   "and PATH\n",
                   kFormName);
    } else {
      std::fprintf(stderr, "formdemo: the form \"%s\" was refused at byte offset %ld: %s\n",
                   kFormName, err.offset, err.rule);
    }
    return kExitFailed;
  }
  if (form_show(&form, kFormColumn, kFormRow) != 0) {
    // Both sizes are taken while the terminal runs and the form is still loaded; the message needs
    // them after both are gone.
    const int w = screen_width(), h = screen_height();
    // Last column and row the form would cover: at column 11, a form 60 wide needs 11 - 1 + 60 =
    // 70 columns.
    const int need_w = kFormColumn - 1 + form.width, need_h = kFormRow - 1 + form.height;
    form_free(&form);
    terminal_stop();
    std::fprintf(stderr,
                 "formdemo: the screen of %d x %d is smaller than the form needs (%d x %d)\n", w, h,
                 need_w, need_h);
    return kExitFailed;
  }
  form_find_field(&form, "pin", &g_pin_field);
  form.on_change = digits_only;

  FormEditOptions options;
  options.confirm_cancel = ask_discard;
  std::int16_t field = 0;
  const std::int16_t result = form_edit(&form, &field, &options);
  // Must come before form_free, as show_record reads the values out of the loaded form.
  if (result == FORM_EDIT_ACCEPTED) show_record(&form);

  form_hide(&form);
  form_free(&form);
  terminal_stop();
  // A result that is neither accepted nor cancelled counts as a failure.
  return result == FORM_EDIT_ACCEPTED    ? kExitAccepted
         : result == FORM_EDIT_CANCELLED ? kExitDiscarded
                                         : kExitFailed;
}
