/*
 * Turns a list of field descriptions into the bytes of a form file, and those into a file or a
 * live form. Adding a field only stores it; the checks and the conversion happen in bytes(), which
 * visits the fields in order, fills one record for each, links the records to the form and has
 * form_write put them out. Both save and build begin with bytes(), so they refuse the same
 * descriptions. The first fault stops the result, not the conversion, and the count of characters
 * the page lacks travels with a good result.
 */
#include <textui/ui/form.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include <textui/forms/loader.h>
#include <textui/forms/writer.h>
#include <textui/platform/ascii.h>

#include "form_data.h"
#include "text.h"

namespace textui::ui {
namespace {

// The records of a description, as form_write takes them, with the texts they point to.
struct Records {
  ::textui::Form form{};
  // A deque, because adding to its end leaves the earlier elements where they are: common hands
  // out references to them, and the form later holds their addresses.
  std::deque<FormField> fields;
  // A deque for the same reason: a short string may keep its characters inside the object, so
  // moving it would leave the pointers from keep dangling.
  std::deque<std::string> texts;
  std::size_t missing = 0;
  std::string fault;  // the first fault found

  // The pointer is good as long as this Records lives, which covers the call of form_write.
  char* keep(std::string_view utf8) {
    texts.push_back(detail::page(utf8, missing));
    return texts.back().data();
  }
  // The field at fault is numbered by the count so far, which is right because common adds the
  // field before anything can fail: a fault in the third reads "field 3: ...". Later faults are
  // ignored, and conversion goes on with values that bytes() then throws away.
  bool fail(const std::string& why) {
    if (fault.empty()) fault = detail::cat({"field ", std::to_string(fields.size()), ": ", why});
    return false;
  }
};

// Guards the casts to one byte, where 300 would silently become 44.
bool in_byte(int v) { return v >= 0 && v <= 255; }

// The fields every kind shares.
FormField& common(Records& r, std::string_view name, int column, int row, int width,
                  std::uint8_t colour, std::uint8_t fallback, std::uint8_t type) {
  FormField& f = r.fields.emplace_back();
  // Whatever a kind does not set stays 0: flags, limits, initial value, pointers and the rest of
  // the name behind its last character.
  std::memset(&f, 0, sizeof f);
  const std::string n = detail::page(name, r.missing);
  // Labels have no name and are let through. The length is that of the converted text, not of the
  // UTF-8.
  if (type != FT_TEXT && (n.empty() || n.size() > static_cast<std::size_t>(FIELD_NAME_MAX))) {
    r.fail(detail::cat({"the name \"", std::string(name), "\" is not 1 to 8 characters"}));
  }
  // Runs before the name is copied into f and leaves f out, so it compares with the earlier fields
  // only. Case does not count: "Name" and "NAME" clash.
  for (const FormField& other : r.fields) {
    if (&other != &f && !n.empty() && ascii_same_ignoring_case(other.name, n)) {
      r.fail(detail::cat({"a second field named \"", std::string(name), "\""}));
    }
  }
  if (!in_byte(column) || !in_byte(row) || !in_byte(width)) {
    r.fail(detail::cat({"\"", std::string(name), "\": column, row and width are 0 to 255"}));
  }
  // A name that is too long is already a fault by now, but the copy must still stay inside the
  // array.
  n.copy(f.name, std::min<std::size_t>(n.size(), FIELD_NAME_MAX));
  f.type = type;
  f.column = static_cast<std::uint8_t>(column);
  f.row = static_cast<std::uint8_t>(row);
  f.width = static_cast<std::uint8_t>(width);
  // Colour 0 asks for the theme's colour, so 0 itself can't be chosen for a field.
  f.colour = colour != 0 ? colour : fallback;
  return f;
}

template <class F>
void flags(FormField& f, const F& def) {
  f.flags =
      static_cast<std::uint8_t>((def.hidden ? FF_HIDDEN : 0) | (def.protect ? FF_PROTECTED : 0));
}

// The limits and the initial value of a number field, in the union's member of its type.
template <class F, class T>
void numbers(FormField& f, const F& def, T FieldValue::*member) {
  // These two flags tell a limit of 0 from no limit, since both leave 0 in the value.
  f.has_min = def.min.has_value();
  f.has_max = def.max.has_value();
  f.min.*member = def.min.value_or(0);
  f.max.*member = def.max.value_or(0);
  f.value.*member = def.initial;
}

std::uint16_t date_code(Records& r, const DateValue& value) {
  // Relative days are kept as codes and not turned into a day number here.
  if (const auto* rel = std::get_if<RelativeDay>(&value)) {
    return *rel == RelativeDay::yesterday ? DATE_YESTERDAY
           : *rel == RelativeDay::today   ? DATE_TODAY
                                          : DATE_TOMORROW;
  }
  if (auto day = detail::day_number(std::get<Date>(value))) return *day;
  r.fail("a date before 1 January 1900, after 3 June 2079, or no date at all");
  // Only fills the place: the fault just noted keeps this record from being written.
  return 0;
}

// One add per kind: the table of field kinds.
struct AddField {
  Records& r;
  const Theme& theme;

  void operator()(const Label& l) {
    FormField& f = common(r, "", l.column, l.row, 0, l.colour, theme.form, FT_TEXT);
    f.fixed_text = r.keep(l.text);
    // A label's width comes from its converted text. The cap keeps the cast from wrapping for a
    // text that the next test refuses.
    f.width = static_cast<std::uint8_t>(std::min<std::size_t>(std::strlen(f.fixed_text), 255));
    if (std::strlen(f.fixed_text) > static_cast<std::size_t>(FORM_TEXT_MAX)) {
      r.fail("a label longer than 255 characters");
    }
  }
  void operator()(const TextField& s) {
    FormField& f = common(r, s.name, s.column, s.row, s.width, s.colour, theme.field, FT_STRING);
    flags(f, s);
    // An empty initial text leaves has_initial and the pointer at 0.
    if (s.initial.empty()) return;
    f.has_initial = 1;
    f.value.as_text = r.keep(s.initial);
    if (std::strlen(f.value.as_text) > f.width) r.fail("the initial text is wider than the field");
  }
  void operator()(const WholeField& w) {
    FormField& f = common(r, w.name, w.column, w.row, w.width, w.colour, theme.field, FT_LONG);
    flags(f, w);
    numbers(f, w, &FieldValue::as_long);
  }
  void operator()(const DecimalField& d) {
    FormField& f = common(r, d.name, d.column, d.row, d.width, d.colour, theme.field, FT_DOUBLE);
    flags(f, d);
    if (!in_byte(d.decimals)) r.fail("decimals are 0 to 255");
    f.decimals = static_cast<std::uint8_t>(d.decimals);
    numbers(f, d, &FieldValue::as_double);
  }
  void operator()(const DateField& d) {
    FormField& f = common(r, d.name, d.column, d.row, 8, d.colour, theme.field, FT_DATE);
    flags(f, d);
    // The enumerator's own number is stored as the format, so renumbering the enum would change
    // the forms written.
    f.format = static_cast<std::uint8_t>(d.order);
    f.has_min = d.min.has_value();
    f.has_max = d.max.has_value();
    if (d.min) f.min.as_date = date_code(r, *d.min);
    if (d.max) f.max.as_date = date_code(r, *d.max);
    // Without an initial date the value stays 0, no date. Only text fields set has_initial.
    if (d.initial) f.value.as_date = date_code(r, *d.initial);
  }
  void operator()(const YesNoField& y) {
    FormField& f = common(r, y.name, y.column, y.row, y.width, y.colour, theme.field, FT_LOGICAL);
    flags(f, y);
    f.format = static_cast<std::uint8_t>(y.style);
    f.value.as_byte = y.initial ? 1 : 0;
  }
  void operator()(const ChoiceField& c) {
    FormField& f = common(r, c.name, c.column, c.row, c.width, c.colour, theme.field, FT_CHOICE);
    flags(f, c);
    std::string list;
    for (std::size_t i = 0; i < c.choices.size(); ++i) {
      // The choices are joined as "A|B|C", so a bar inside one would read as one more choice.
      if (c.choices[i].find('|') != std::string::npos) r.fail("a choice holds \"|\"");
      list += (i == 0 ? "" : "|") + c.choices[i];
    }
    f.choice_list = r.keep(list);
    if (std::strlen(f.choice_list) > static_cast<std::size_t>(FORM_TEXT_MAX)) {
      r.fail("the choices take more than 255 characters with their separators");
    }
    // An empty list fails here too, as no initial index is below 0 choices.
    if (c.choices.empty() || c.choices.size() > 255 || c.initial >= c.choices.size()) {
      r.fail("1 to 255 choices, and the initial one among them");
    }
    f.choice_count = static_cast<std::uint8_t>(std::min<std::size_t>(c.choices.size(), 255));
    // Stored from 1: initial index 2 becomes 3, and the largest allowed, 254, becomes 255.
    f.value.as_byte = static_cast<std::uint8_t>(c.initial + 1);
  }
};

}  // namespace

FormBuilder::FormBuilder(int width, int height, std::string_view title, const Theme& theme)
    : width_(width), height_(height), title_(title), theme_(theme) {}

FormBuilder& FormBuilder::add(Field field) {
  // Nothing is checked yet; a wrong field shows up as an error from bytes(), save or build.
  fields_.push_back(std::move(field));
  return *this;
}

Result<std::vector<std::uint8_t>> FormBuilder::bytes() const {
  Records r;
  std::memset(&r.form, 0, sizeof r.form);
  const std::string title = detail::page(title_, r.missing);
  if (!in_byte(width_) || !in_byte(height_)) return Error{"a form's size is 0 to 255"};
  // The frame needs 4 columns beside the title, so 20 characters need a width of 24. An empty
  // title sets no least width.
  if (title.size() > static_cast<std::size_t>(FORM_TITLE_MAX) ||
      (!title.empty() && static_cast<int>(title.size()) + 4 > width_)) {
    return Error{"the title is wider than the frame (at most width - 4, and 76)"};
  }
  // Must come before the loop that fills form.fields, which has no bound of its own.
  if (fields_.size() > static_cast<std::size_t>(FORM_MAX_FIELDS)) {
    return Error{"more than 128 fields"};
  }
  // copy adds no end mark; the zeros from memset supply it.
  title.copy(r.form.title, title.size());
  r.form.width = static_cast<std::uint8_t>(width_);
  r.form.height = static_cast<std::uint8_t>(height_);
  r.form.colour = theme_.form;
  r.form.title_colour = theme_.form_title;
  r.form.border_style = theme_.form_border;
  AddField add{r, theme_};
  for (const Field& f : fields_) std::visit(add, f);
  if (!r.fault.empty()) return Error{r.fault};
  r.form.field_count = static_cast<std::uint16_t>(r.fields.size());
  // The addresses are taken once all fields are there and nothing more is added.
  for (std::size_t i = 0; i < r.fields.size(); ++i) r.form.fields[i] = &r.fields[i];
  std::vector<std::uint8_t> out;
  if (form_write(&r.form, &out) != 0) return Error{"the form could not be written"};
  return Result<std::vector<std::uint8_t>>(std::move(out), r.missing);
}

Status FormBuilder::save(const std::string& path) const {
  // Comes before the file is opened, because "wb" empties an existing file: a refused form leaves
  // it as it was.
  auto b = bytes();
  if (!b) return Error{b.why()};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return Error{detail::cat({path, ": ", std::strerror(errno)})};
  bool ok = std::fwrite(b->data(), 1, b->size(), out) == b->size();
  const int saved_errno = errno;
  // Closing writes out what is still buffered, so a full disk may show only here. It is done after
  // a failed write too, to release the file.
  if (std::fclose(out) != 0) ok = false;
  if (!ok) return Error{detail::cat({path, ": not written in full: ", std::strerror(saved_errno)})};
  return done(b.replaced());
}

Result<Form> FormBuilder::build() const {
  auto b = bytes();
  if (!b) return Error{b.why()};
  auto form = detail::loaded(*b);
  if (!form) return form;
  // The count comes from bytes(), where the UTF-8 texts were converted; the loader sees only the
  // finished bytes.
  return Result<Form>(std::move(*form), b.replaced());
}

}  // namespace textui::ui
