// A form read from a form file: "order", which the build compiles with formc beside the
// program (the loader finds it through FORMS, the current directory or PATH). The user fills
// it in; F10 accepts it and a message box sums the order up, Esc cancels (status 1).
#include <textui/terminal/terminal.h>
#include <textui/textui.h>

#include <cstdint>
#include <cstdio>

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
  form_show(&form, 20, 5);
  // Tab and Shift-Tab move, F10 accepts, Esc cancels; a refused value says why.
  const std::int16_t result = form_edit(&form, nullptr, nullptr);

  std::int16_t item = 0, quantity = 0;
  form_find_field(&form, "item", &item);
  form_find_field(&form, "quantity", &quantity);
  char item_text[17] = "";  // the field's width + 1
  FieldValue name{}, count{};
  name.as_text = item_text;
  form_get_value(&form, item, &name);
  form_get_value(&form, quantity, &count);
  form_hide(&form);
  form_free(&form);
  // [/guide]
  if (result != FORM_EDIT_ACCEPTED) return 1;

  MessageBox box{};
  msgbox_init(&box, "Ordered", make_attr(14, 2), make_attr(15, 2), make_attr(15, 2), FRAME_SINGLE);
  msgbox_printf(&box, "%d x %s", static_cast<int>(count.as_long), item_text);
  msgbox_show(&box, 30, 10);
  msgbox_free(&box);
  return 0;
}
