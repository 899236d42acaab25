// Loads arbitrary bytes as a form file; a form that loads is shown on a headless screen,
// every field is read, set and redrawn, and the form is taken down and freed.
#include <cstdint>
#include <cstdio>

#include <textui/console.h>
#include <textui/forms.h>
#include <textui/platform/headless.h>

namespace {

using namespace textui;

void exercise(Form* form) {
  char text[FORM_CHOICE_BUFFER];
  for (int n = 1; n <= form->field_count; ++n) {
    const auto number = static_cast<std::int16_t>(n);
    const FormField* f = form->fields[n - 1];
    form_find_field(form, f->name, nullptr);
    FieldValue v{};
    v.as_text = text;
    if (form_get_value(form, number, &v) == 0) {
      form_set_value(form, number, &v);
      // Negated as unsigned: wide fields hold the most negative value, which has no opposite.
      if (f->type == FT_LONG)
        v.as_long = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v.as_long));
      if (f->type == FT_DOUBLE) v.as_double = v.as_double * 10 + 0.5;
      if (f->type == FT_DATE || f->type == FT_CHOICE)
        v.as_date = static_cast<std::uint16_t>(v.as_date + 1);
      form_set_value(form, number, &v);
    }
    form_get_choice(form, number, text);
    form_set_attr(form, number, FA_HIDE);
    form_set_attr(form, number, FA_SHOW);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // an empty stream is refused before any byte is read
  forms_reset_state();
  console_reset_state();
  headless_start();
  std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (in == nullptr) return 0;
  Form form;
  const bool loaded = form_load_stream(&form, in, nullptr) == 0;
  std::fclose(in);
  if (!loaded) return 0;
  exercise(&form);  // loaded, not shown
  const bool shown = form_show(&form, 1, 1) == 0;
  exercise(&form);
  // Half the inputs are freed while shown, which puts the screen back as well.
  if (shown && (data[size - 1] & 1)) form_hide(&form);
  form_free(&form);
  return 0;
}
