// A form read from a form file: "order", which the build compiles with formc beside the
// program (the loader finds it through FORMS, the current directory or PATH). A message box
// asks for the quantity until the form takes it; Enter then ends the program.
#include <textui/textui.h>
#include <textui/terminal/terminal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace textui;

int main() {
  // [guide form]
  Form form{};
  FormLoadError why{};
  if (form_load_explained(&form, "order", &why) != 0) {
    std::fprintf(stderr, "form: order.CFO not loaded: %s\n", why.rule);
    return 1;
  }
  if (!terminal_start()) return 1;
  std::int16_t quantity = 0;
  form_find_field(&form, "quantity", &quantity);
  form_show(&form, 20, 5);

  EditBuffer input{};
  input.max_length = 2;
  MessageBox ask{};
  msgbox_init(&ask, "Quantity", make_attr(14, 4), make_attr(15, 4), make_attr(15, 4),
              FRAME_SINGLE);
  msgbox_printf(&ask, "How many (1 to 99)?");
  msgbox_printf(&ask, " ");  // the row the answer is typed in
  ask.input_on = 1;
  ask.input_row = 2;
  ask.input_col = 1;
  ask.input_buf = &input;
  for (;;) {
    msgbox_show(&ask, 28, 14);
    if (input.result_length == EDIT_ESCAPED) break;
    FieldValue value{};
    value.as_long = std::atoi(input.text);
    if (form_set_value(&form, quantity, &value) == 0) break;  // shown in the form at once
    beep();  // outside 1 to 99: the form refuses it
    input.text[0] = '\0';  // ask again with an empty field
  }
  msgbox_free(&ask);
  get_event(0);  // look at the form, then any key
  form_hide(&form);
  form_free(&form);
  // [/guide]
  return 0;
}
