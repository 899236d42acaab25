// Internals of the C++ interface's forms: the record with its check, and dates as day numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <textui/forms/records.h>
#include <textui/ui/form.h>

namespace textui::ui {

struct Form::Data {
  ::textui::Form record{};
  ChangeCheck check;
  std::string refusal;  // what the check said as it last refused

  Data();
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  ~Data();
};

namespace detail {
// day_number: the forms' day number of the date (1 is 1 January 1900), or nothing outside
// the days a field holds.
std::optional<std::uint16_t> day_number(const Date& date);
// date_of: the date of a day number from 1.
Date date_of(std::uint16_t day);
// loaded: the form read from the bytes of a form file, as the loader reads it.
Result<Form> loaded(const std::vector<std::uint8_t>& bytes);
}  // namespace detail

}  // namespace textui::ui
