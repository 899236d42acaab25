// Fields by name with typed values: reading the record, setting through form_set_value.
#include <textui/ui/form.h>

#include <cstring>

#include <textui/forms/convert.h>
#include <textui/forms/display.h>
#include <textui/platform/code_page.h>

#include "form_data.h"
#include "text.h"

namespace textui::ui {
namespace {

// The number counts from 1, as the byte interface counts fields; the pointer leads into the form's
// own record and is good only while that record lives.
struct Found {
  std::int16_t number;
  const FormField* field;
};

// Each phrase has its article, so that find can join two of them: "is a date field, not a text". A
// type without a case, FT_TEXT among them, reads as a label.
const char* kind_name(std::uint8_t type) {
  switch (type) {
    case FT_LONG: return "a whole number";
    case FT_DOUBLE: return "a decimal";
    case FT_STRING: return "a text";
    case FT_DATE: return "a date";
    case FT_LOGICAL: return "a yes/no";
    case FT_CHOICE: return "a choice";
    default: return "a label";
  }
}

// find: the field of that name and kind; refused for none or another kind.
Result<Found> find(const ::textui::Form& form, std::string_view name, std::uint8_t type) {
  // The count of replaced characters is dropped here: a lookup reports only whether the name
  // matched.
  std::size_t missing = 0;
  const std::string n = detail::page(name, missing);
  const std::int16_t number = form_find_field(&form, n.c_str(), nullptr);
  // Labels are built with an empty name, so an empty name is refused whatever the search gave.
  if (number == 0 || n.empty())
    return Error{detail::cat({"no field named \"", std::string(name), "\""})};
  // Field number 3 is fields[2].
  const FormField* f = form.fields[number - 1];
  // The value is a union, so this test is what lets the getters and setters use the member of
  // their kind without asking again.
  if (f->type != type) {
    return Error{detail::cat(
        {"\"", std::string(name), "\" is ", kind_name(f->type), " field, not ", kind_name(type)})};
  }
  return Found{number, f};
}

}  // namespace

Result<std::string> Form::text(std::string_view field) const {
  auto f = find(d_->record, field, FT_STRING);
  if (!f) return Error{f.why()};
  return to_utf8(f->field->value.as_text);
}

Result<std::int32_t> Form::whole(std::string_view field) const {
  auto f = find(d_->record, field, FT_LONG);
  if (!f) return Error{f.why()};
  return f->field->value.as_long;
}

Result<double> Form::decimal(std::string_view field) const {
  auto f = find(d_->record, field, FT_DOUBLE);
  if (!f) return Error{f.why()};
  return f->field->value.as_double;
}

Result<std::optional<Date>> Form::date(std::string_view field) const {
  auto f = find(d_->record, field, FT_DATE);
  if (!f) return Error{f.why()};
  const std::uint16_t day = f->field->value.as_date;
  // Day 0 means no date and must not reach date_of, which takes day numbers from 1.
  return day == 0 ? std::optional<Date>{} : detail::date_of(day);
}

Result<bool> Form::logical(std::string_view field) const {
  auto f = find(d_->record, field, FT_LOGICAL);
  if (!f) return Error{f.why()};
  return f->field->value.as_byte != 0;
}

Result<std::size_t> Form::choice(std::string_view field) const {
  auto f = find(d_->record, field, FT_CHOICE);
  if (!f) return Error{f.why()};
  const std::uint8_t entry = f->field->value.as_byte;
  // Entries are stored from 1 and given out from 0: a stored 3 is index 2. A stored 0, no entry,
  // gives index 0 just as a stored 1 does.
  return static_cast<std::size_t>(entry == 0 ? 0 : entry - 1);
}

Result<std::string> Form::choice_text(std::string_view field) const {
  auto f = find(d_->record, field, FT_CHOICE);
  if (!f) return Error{f.why()};
  // Starts as an empty string, so that to_utf8 has an ended text to read even if nothing is
  // written to it.
  char text[FORM_CHOICE_BUFFER] = "";
  form_get_choice(&d_->record, f->number, text);
  return to_utf8(text);
}

namespace {

// set: stores the value through the byte interface; refused with why it did not take it.
Status set(Form::Data& d, std::string_view name, std::uint8_t type, FieldValue value,
           const std::string& shown, std::size_t missing = 0) {
  auto f = find(d.record, name, type);
  if (!f) return Error{f.why()};
  // Asked before the value is tried, so that the caller reads this reason and not the general one
  // about width and limits.
  if (f->field->flags & FF_PROTECTED)
    return Error{detail::cat({"\"", std::string(name), "\" is protected"})};
  // Clears what an earlier refusal left, so that the message below can't quote it.
  d.refusal.clear();
  bool checked = false;
  const ChangeCheck check = d.check;
  // The form's check is wrapped for this one call to note whether it was reached. The wrapper
  // calls the copy in check; through d.check it would call itself.
  d.check = [&](const FieldChange& c) {
    checked = true;
    return check ? check(c) : std::nullopt;
  };
  const std::int16_t r = form_set_value(&d.record, f->number, &value);
  // Put back before any return, because the wrapper refers to locals that end with this call.
  d.check = check;
  if (r == 0) return done(missing);
  // A failure after the check ran is reported with the check's words; one before it means the
  // value itself did not suit the field. A number too wide thus gives "does not take".
  if (checked)
    return Error{detail::cat({"\"", std::string(name), "\" refused ", shown, ": ", d.refusal})};
  return Error{detail::cat(
      {"\"", std::string(name), "\" does not take ", shown, " (its width, decimals or limits)"})};
}

}  // namespace

Status Form::set_text(std::string_view field, std::string_view text) {
  std::size_t missing = 0;
  std::string bytes = detail::page(text, missing);
  FieldValue v{};
  // The value points into bytes, which therefore has to live until set returns.
  v.as_text = bytes.data();
  return set(*d_, field, FT_STRING, v, detail::cat({"\"", text, "\""}), missing);
}

Status Form::set_whole(std::string_view field, std::int32_t value) {
  FieldValue v{};
  v.as_long = value;
  return set(*d_, field, FT_LONG, v, std::to_string(value));
}

Status Form::set_decimal(std::string_view field, double value) {
  FieldValue v{};
  v.as_double = value;
  char shown[64];
  // Six significant digits, for the message only: 1234567 is shown as 1.23457e+06, while the field
  // gets the full value.
  std::snprintf(shown, sizeof shown, "%g", value);
  return set(*d_, field, FT_DOUBLE, v, shown);
}

Status Form::set_date(std::string_view field, std::optional<Date> value) {
  FieldValue v{};
  if (value) {
    // Without a date this is skipped, and the 0 in as_date stands for no date, as Form::date reads
    // it.
    auto day = detail::day_number(*value);
    if (!day) return Error{detail::cat({"\"", std::string(field), "\": no date a field holds"})};
    v.as_date = *day;
  }
  return set(*d_, field, FT_DATE, v, v.as_date ? date_format(v.as_date, DATE_DMY) : "no date");
}

Status Form::set_logical(std::string_view field, bool value) {
  FieldValue v{};
  v.as_byte = value ? 1 : 0;
  return set(*d_, field, FT_LOGICAL, v, value ? "yes" : "no");
}

Status Form::set_choice(std::string_view field, std::size_t index) {
  FieldValue v{};
  // The stored number is the index plus 1 in one byte, so 254 is the last index that fits. From
  // 255 on it becomes 0, no entry's number; a plain cast would turn 256 into 1, the first choice.
  v.as_byte = static_cast<std::uint8_t>(index < 255 ? index + 1 : 0);
  return set(*d_, field, FT_CHOICE, v, detail::cat({"choice ", std::to_string(index)}));
}

}  // namespace textui::ui
