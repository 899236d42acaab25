// Forms of the C++ interface: built in code, field by field, or loaded from a form file by
// name; shown, edited by the user, and read and set by field name with typed values. A built
// form is the record the loader makes of the form file formc would write for the same
// description, and bytes() and save() give that file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <textui/ui/dialogs.h>
#include <textui/ui/result.h>
#include <textui/ui/theme.h>

namespace textui::ui {

enum class DateOrder : std::uint8_t { dmy = 1, mdy = 2 };  // 31.12.99 or 12.31.99
enum class YesNoStyle : std::uint8_t { true_false = 1, yes_no = 2, on_off = 3 };
// Days the form takes from the clock when it is built or loaded.
enum class RelativeDay : std::uint8_t { yesterday, today, tomorrow };
using Date = std::chrono::year_month_day;
// A date limit or initial date: a day (1 January 1900 to 3 June 2079), or one from the clock.
using DateValue = std::variant<Date, RelativeDay>;

// The field kinds. Every one but Label has a name of 1 to 8 characters (found without regard
// to ASCII case) and a place (column, row from 1 inside the frame); a colour of 0 takes the
// theme's. A hidden field never shows its value; a protected one cannot be edited.
struct Label {
  std::string text;
  int column = 1, row = 1;
  std::uint8_t colour = 0;
};
struct TextField {
  std::string name;
  int column = 1, row = 1, width = 10;
  std::string initial = {};
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
struct WholeField {
  std::string name;
  int column = 1, row = 1, width = 6;
  std::optional<std::int32_t> min = {}, max = {};
  std::int32_t initial = 0;
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
struct DecimalField {
  std::string name;
  int column = 1, row = 1, width = 10, decimals = 2;
  std::optional<double> min = {}, max = {};
  double initial = 0;
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
struct DateField {  // 8 columns wide
  std::string name;
  int column = 1, row = 1;
  DateOrder order = DateOrder::dmy;
  std::optional<DateValue> min = {}, max = {}, initial = {};  // no initial: no date
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
struct YesNoField {
  std::string name;
  int column = 1, row = 1, width = 3;
  YesNoStyle style = YesNoStyle::yes_no;
  bool initial = false;
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
struct ChoiceField {
  std::string name;
  int column = 1, row = 1, width = 10;
  std::vector<std::string> choices = {};  // none holds "|"
  std::size_t initial = 0;                // index into choices
  bool hidden = false, protect = false;
  std::uint8_t colour = 0;
};
using Field =
    std::variant<Label, TextField, WholeField, DecimalField, DateField, YesNoField, ChoiceField>;

class Form;

// The description of a form: its size (frame included), title, frame and fields in order.
class FormBuilder {
 public:
  FormBuilder(int width, int height, std::string_view title = {}, const Theme& theme = {});
  // add: the field after the others.
  FormBuilder& add(Field field);
  // bytes: the form file; refused with the field at fault (a name, a size, a limit).
  [[nodiscard]] Result<std::vector<std::uint8_t>> bytes() const;
  // save: writes the form file at path; refused with why.
  Status save(const std::string& path) const;
  // build: the form, as the loader reads that file; refused with the loader's reason.
  [[nodiscard]] Result<Form> build() const;

 private:
  int width_, height_;
  std::string title_;
  Theme theme_;
  std::vector<Field> fields_;
};

// A change a field is about to take: the field's name and the value, of its kind.
struct FieldChange {
  std::string field;
  std::variant<std::string, std::int32_t, double, std::optional<Date>, bool, std::size_t> value;
};
// Asked before a field takes a value, from the user or the program: nothing accepts it, a
// message refuses it (form editing shows it under the form).
using ChangeCheck = std::function<std::optional<std::string>(const FieldChange&)>;

enum class Edited { accepted, cancelled };

struct EditOptions {
  std::string start = {};                     // the field to start in; "" the first
  std::function<bool()> confirm_cancel = {};  // asked on Esc: false goes on editing
  std::uint8_t highlight = 0;                 // the current field; 0: its colours swapped
  std::uint8_t message = 0;                   // the refusal message; 0: white on red
};

// A form with its fields; it puts back the screen under it at its end.
class Form {
 public:
  // load: the form file found by the loader's rules for the name; refused with its reason.
  [[nodiscard]] static Result<Form> load(std::string_view name);
  // show: draws the form with its top-left corner at the place, centred when none is given.
  Status show(std::optional<Place> at = {});
  // hide: puts back the screen under it; nothing when it is not shown.
  void hide();
  // edit: lets the user fill the shown form in (form_edit's keys); refused when not shown.
  Result<Edited> edit(const EditOptions& options = {});
  // on_change: the check every value passes before it is stored (empty: none).
  void on_change(ChangeCheck check);

  // The field's value by its kind; refused for an unknown field or another kind. A date
  // field without a date gives nothing; a choice gives its index or its text.
  Result<std::string> text(std::string_view field) const;
  Result<std::int32_t> whole(std::string_view field) const;
  Result<double> decimal(std::string_view field) const;
  Result<std::optional<Date>> date(std::string_view field) const;
  Result<bool> logical(std::string_view field) const;
  Result<std::size_t> choice(std::string_view field) const;
  Result<std::string> choice_text(std::string_view field) const;
  // Set the field's value, validated by the field's kind, width and limits and by the
  // on_change check; refused with why, the field keeping its value.
  Status set_text(std::string_view field, std::string_view text);
  Status set_whole(std::string_view field, std::int32_t value);
  Status set_decimal(std::string_view field, double value);
  Status set_date(std::string_view field, std::optional<Date> value);
  Status set_logical(std::string_view field, bool value);
  Status set_choice(std::string_view field, std::size_t index);

  Form(Form&&) noexcept;
  Form& operator=(Form&&) noexcept;
  ~Form();

  // The record and its check (inside the layer only).
  struct Data;
  explicit Form(std::unique_ptr<Data> d);

 private:
  std::unique_ptr<Data> d_;
};

}  // namespace textui::ui
