/*
 * Loads forms from bytes or by name, then shows, hides and edits them through the byte interface.
 * That interface calls back with plain functions that carry no state, so two globals link them to
 * the objects: g_forms leads from a record to its Data, and g_confirm points to the question of
 * the edit under way. Each loaded record gets check_change as its hook, which passes values on to
 * the program's check. A form must be shown before it is edited.
 */
#include <textui/ui/form.h>

#include <cstdio>
#include <cstring>

#include <textui/console/screen_primitives.h>
#include <textui/forms/convert.h>
#include <textui/forms/display.h>
#include <textui/forms/form_edit.h>
#include <textui/forms/loader.h>
#include <textui/forms/validate.h>
#include <textui/platform/code_page.h>

#include "form_data.h"
#include "text.h"

namespace textui::ui {
namespace {

using std::chrono::sys_days;

constexpr sys_days kDayOne = sys_days(std::chrono::year(1900) / 1 / 1);

// The forms alive, so the byte interface's callbacks find theirs by record.
std::vector<Form::Data*> g_forms;

// Compares addresses, which works because a loaded Data stays at one place on the heap: moving a
// Form moves only the pointer to it.
Form::Data* data_of(const ::textui::Form* record) {
  for (Form::Data* d : g_forms)
    if (&d->record == record) return d;
  return nullptr;
}

// The field's value as the check sees it, by the field's kind.
FieldChange change_of(const FormField& f, const FieldValue& v) {
  FieldChange c{f.name, std::string()};
  switch (f.type) {
    case FT_STRING: c.value = to_utf8(v.as_text); break;
    case FT_LONG: c.value = v.as_long; break;
    case FT_DOUBLE: c.value = v.as_double; break;
    case FT_DATE:
      c.value = v.as_date == 0 ? std::optional<Date>{} : detail::date_of(v.as_date);
      break;
    case FT_LOGICAL: c.value = v.as_byte != 0; break;
    // The record counts choices from 1 and the interface from 0, so a stored 1 becomes index 0.
    case FT_CHOICE: c.value = static_cast<std::size_t>(v.as_byte - 1); break;
    default: break;
  }
  return c;
}

// Returns 1 to accept the value and 0 to refuse it; field counts from 1. Without a check
// everything is accepted. A refusal is kept in the Data and also handed to form_refuse_with in the
// code page.
std::int16_t check_change(::textui::Form* record, std::int16_t field, const FieldValue* value) {
  Form::Data* d = data_of(record);
  if (d == nullptr || !d->check) return 1;
  std::optional<std::string> refused = d->check(change_of(*record->fields[field - 1], *value));
  if (!refused) return 1;
  d->refusal = *refused;
  std::size_t missing = 0;
  form_refuse_with(detail::page(*refused, missing).c_str());
  return 0;
}

std::function<bool()>* g_confirm = nullptr;

// Reads g_confirm unchecked, so it may be installed only while edit has set that pointer.
std::int16_t confirm_cancel(::textui::Form*) { return (*g_confirm)() ? 1 : 0; }

}  // namespace

// Days count from 1 on 1 January 1900, so 1 February 1900 is 32. That leaves 0 to mean no date, as
// change_of reads it. Impossible dates such as 31 February, earlier days and numbers from
// DATE_YESTERDAY up give nothing.
std::optional<std::uint16_t> detail::day_number(const Date& date) {
  if (!date.ok()) return std::nullopt;
  const long n = (sys_days(date) - kDayOne).count() + 1;
  if (n < 1 || n >= DATE_YESTERDAY) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

// The inverse of day_number. Day 0 would come out as 31 December 1899, so callers must sort out
// "no date" first.
Date detail::date_of(std::uint16_t day) { return Date(kDayOne + std::chrono::days(day - 1)); }

Form::Data::Data() { g_forms.push_back(this); }

Form::Data::~Data() {
  form_free(&record);
  std::erase(g_forms, this);
}

Result<Form> detail::loaded(const std::vector<std::uint8_t>& bytes) {
  // fmemopen wants a pointer to writable memory, and bytes is const.
  std::vector<std::uint8_t> copy = bytes;
  std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
  if (in == nullptr) return Error{"out of memory"};
  auto d = std::make_unique<Form::Data>();
  FormLoadError err{};
  const bool ok = form_load_stream(&d->record, in, &err) == 0;
  std::fclose(in);
  if (!ok) return Error{detail::cat({"field ", std::to_string(err.field), ": ", err.rule})};
  // Set only once loading has succeeded, so the hook is not on the record while the loader fills
  // it.
  d->record.on_change = check_change;
  return Form(std::move(d));
}

Result<Form> Form::load(std::string_view name) {
  auto d = std::make_unique<Data>();
  FormLoadError err{};
  std::size_t missing = 0;
  const std::string n = detail::page(name, missing);
  if (form_load_explained(&d->record, n.c_str(), &err) != 0) {
    std::string why = std::string(name) + ": " + err.rule;
    // The field and the byte offset are added only when the loader gives them: field 3 and offset
    // 40 append " (field 3) at byte 40".
    if (err.field > 0) why += detail::cat({" (field ", std::to_string(err.field), ")"});
    if (err.offset >= 0) why += detail::cat({" at byte ", std::to_string(err.offset)});
    return Error{why};
  }
  d->record.on_change = check_change;
  return Result<Form>(Form(std::move(d)), missing);
}

Form::Form(std::unique_ptr<Data> d) : d_(std::move(d)) {}
// Defaulted here and not in the header, where Data is incomplete and unique_ptr could not delete
// it. A moved-from Form has no Data: it may be destroyed or assigned to, but its other methods
// would dereference null.
Form::Form(Form&&) noexcept = default;
Form& Form::operator=(Form&&) noexcept = default;
Form::~Form() = default;

Status Form::show(std::optional<Place> at) {
  const ::textui::Form& r = d_->record;
  const Place p =
      at ? *at : Place{(screen_width() - r.width) / 2 + 1, (screen_height() - r.height) / 2 + 1};
  // Showing a shown form moves it: the screen under the old place is put back first. If the new
  // place is then refused, the old showing is already gone.
  if (r.state == FORM_SHOWN) hide();
  if (form_show(&d_->record, static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)) != 0) {
    return Error{
        detail::cat({"the form does not fit at ", std::to_string(p.x), ", ", std::to_string(p.y)})};
  }
  return done();
}

void Form::hide() {
  if (d_->record.state == FORM_SHOWN) form_hide(&d_->record);
}

Result<Edited> Form::edit(const EditOptions& options) {
  // 0 asks for the default start; form_find_field gives positions from 1, so its 0 can mean "not
  // found".
  std::int16_t field = 0;
  if (!options.start.empty()) {
    std::size_t missing = 0;
    field = form_find_field(&d_->record, detail::page(options.start, missing).c_str(), nullptr);
    if (field == 0) return Error{detail::cat({"no field named \"", options.start, "\""})};
  }
  FormEditOptions o;
  o.highlight = options.highlight;
  o.message_attr = options.message;
  std::function<bool()> confirm = options.confirm_cancel;
  // Saved and put back after form_edit, so that an edit started from within another's callback
  // leaves the outer one its own question.
  std::function<bool()>* outer = g_confirm;
  if (confirm) {
    g_confirm = &confirm;
    o.confirm_cancel = confirm_cancel;
  }
  const std::int16_t r = form_edit(&d_->record, &field, &o);
  g_confirm = outer;
  if (r == FORM_EDIT_REFUSED) return Error{"the form is not shown or has no field to edit"};
  // Whatever is neither refused nor accepted counts as cancelled.
  return r == FORM_EDIT_ACCEPTED ? Edited::accepted : Edited::cancelled;
}

void Form::on_change(ChangeCheck check) { d_->check = std::move(check); }

}  // namespace textui::ui
