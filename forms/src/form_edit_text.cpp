// Form editing: a field's value as the text the user edits, the key filters of the types, and
// the edited text converted and checked on the way back, with the reason for a refusal.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <textui/forms/convert.h>
#include <textui/forms/validate.h>
#include <textui/platform/ascii.h>

#include "form_edit_internal.h"
#include "forms_internal.h"

namespace textui {
namespace {

constexpr const char* kKeywords[] = {"TODAY", "TOMORROW", "YESTERDAY"};
constexpr int kDateLength = 8;

// The order a typed date is read in: day first only for DATE_DMY, as date_parse reads it.
std::uint8_t typing_order(const FormField* f) {
  return f->format == DATE_DMY ? DATE_DMY : DATE_MDY;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The stretch of the line without leading and trailing blanks.
void trim(const char* text, const char** begin, const char** end) {
  const char* b = text;
  const char* e = text + std::strlen(text);
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  *begin = b;
  *end = e;
}

bool number_filter(char* line, int length, int pos, void* data) {
  const auto* f = static_cast<const FormField*>(data);
  const char c = line[pos];
  if (is_digit(c)) return true;
  if (c == '+' || c == '-') {
    // A sign only leads: nothing but blanks before it.
    for (int i = 0; i < pos; ++i)
      if (line[i] != ' ') return false;
    return true;
  }
  if (c == '.' && f->type == FT_DOUBLE) return std::count(line, line + length, '.') == 1;
  return false;
}

bool date_filter(char* line, int length, int pos, void* /*data*/) {
  char& c = line[pos];
  if (is_digit(c)) return true;
  if (c == '.') return std::count(line, line + length, '.') <= 2;
  c = static_cast<char>(ascii_upper(static_cast<std::uint8_t>(c)));
  if (c < 'A' || c > 'Z') return false;
  // Letters spell one of the words from the field's start.
  for (const char* word : kKeywords) {
    if (static_cast<int>(std::strlen(word)) > pos && std::strncmp(line, word, pos + 1) == 0)
      return true;
  }
  return false;
}

// Reads [blanks][sign]digits[.digits][blanks]; false for any other text. Blank text is 0.
bool number_shape(const char* text, bool point_allowed, bool* blank) {
  const char* b;
  const char* e;
  trim(text, &b, &e);
  *blank = b == e;
  if (*blank) return true;
  if (*b == '+' || *b == '-') ++b;
  int digits = 0;
  bool point = false;
  for (; b < e; ++b) {
    if (is_digit(*b)) {
      ++digits;
    } else if (*b == '.' && point_allowed && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

void say(char* message, const char* text) {
  std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "%s", text);
}

// The numbers an FT_LONG field takes, as field_validate decides.
bool long_range(const FormField* f, std::int64_t* lo, std::int64_t* hi) {
  *lo = INT32_MIN;
  *hi = INT32_MAX;
  if (f->width <= FIELD_LONG_WIDTH_MAX) {
    *hi = power_low32(f->width) - 1;
    *lo = -power_low32(f->width - 1) + 1;
  }
  if (f->has_min) *lo = std::max<std::int64_t>(*lo, f->min.as_long);
  if (f->has_max) *hi = std::min<std::int64_t>(*hi, f->max.as_long);
  return *lo <= *hi;
}

// The numbers with the field's decimals that an FT_DOUBLE field takes and its width shows.
bool double_range(const FormField* f, double* lo, double* hi) {
  const int w = f->width;
  const int d = f->decimals;
  const double unit = power_of_ten(-d);
  const int point = d > 0 ? 1 : 0;
  *hi = std::min(power_of_ten(w - d - point) - unit, power_of_ten(w - d - 1) + 1.0 - unit);
  *lo = std::max(-(power_of_ten(w - 1 - d - point) - unit), -power_of_ten(w - d - 2) - 1.0 + unit);
  if (f->has_min) *lo = std::max(*lo, f->min.as_double);
  if (f->has_max) *hi = std::min(*hi, f->max.as_double);
  return *lo <= *hi;
}

void number_message(const FormField* f, char* message) {
  if (f->type == FT_LONG) {
    std::int64_t lo, hi;
    if (!long_range(f, &lo, &hi)) return say(message, "This field takes no number");
    std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "Enter a number from %lld to %lld",
                  static_cast<long long>(lo), static_cast<long long>(hi));
  } else {
    double lo, hi;
    if (!double_range(f, &lo, &hi)) return say(message, "This field takes no number");
    const int d = std::min<int>(f->decimals, 15);
    std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "Enter a number from %.*f to %.*f", d, lo, d,
                  hi);
  }
}

// A day number as the user types dates, with the year in full.
void full_date(std::uint16_t number, std::uint8_t order, char* out, std::size_t size) {
  int day, month;
  long year;
  calendar_date(number, &day, &month, &year);
  // Bounded for the compiler: a day number reaches 2079 at most.
  const int d = day % 100, m = month % 100, y = static_cast<int>(1900 + year) % 10000;
  std::snprintf(out, size, "%02d.%02d.%04d", order == DATE_DMY ? d : m, order == DATE_DMY ? m : d,
                y);
}

void date_message(const FormField* f, char* message) {
  char lo[16], hi[16];
  full_date(f->min.as_date, typing_order(f), lo, sizeof lo);
  full_date(f->max.as_date, typing_order(f), hi, sizeof hi);
  const std::size_t n = FORM_EDIT_MESSAGE_MAX + 1;
  if (f->has_min && f->has_max) {
    std::snprintf(message, n, "Enter a date from %s to %s", lo, hi);
  } else if (f->has_min) {
    std::snprintf(message, n, "Enter a date from %s on", lo);
  } else {
    std::snprintf(message, n, "Enter a date up to %s", hi);
  }
}

bool in_limits(const FormField* f, std::uint16_t day) {
  return day != 0 && (!f->has_min || day >= f->min.as_date) &&
         (!f->has_max || day <= f->max.as_date);
}

// A two-digit year is taken in the century that puts the date within the limits, the one
// nearer today when both do; date_parse's own reading when neither does.
std::uint16_t place_century(const FormField* f, std::uint16_t parsed) {
  int day, month;
  long year;
  calendar_date(parsed, &day, &month, &year);
  const long two_digits = year % 100;
  std::uint16_t best = 0;
  const long today = date_parse("TODAY", DATE_DMY);
  for (long century : {0L, 100L}) {
    const std::uint16_t n = day_number(day, month, two_digits + century);
    if (!in_limits(f, n)) continue;
    // day_number refuses 29 February of a year without it, by counting into March.
    int d2, m2;
    long y2;
    calendar_date(n, &d2, &m2, &y2);
    if (d2 != day || m2 != month) continue;
    if (best == 0 || std::labs(n - today) < std::labs(best - today)) best = n;
  }
  return best != 0 ? best : parsed;
}

void format_message(const FormField* f, char* message) {
  std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "Enter a date as %s",
                typing_order(f) == DATE_DMY ? "dd.mm.yy" : "mm.dd.yy");
}

// The word a beginning of one stands for, when it begins no other; null otherwise.
const char* keyword_of(const char* text, std::size_t n) {
  const char* found = nullptr;
  for (const char* word : kKeywords) {
    std::size_t i = 0;
    while (i < n && word[i] != '\0' && ascii_upper(static_cast<std::uint8_t>(text[i])) == word[i])
      ++i;
    if (i < n) continue;
    if (found != nullptr) return nullptr;
    found = word;
  }
  return found;
}

// For text shaped as a date (two digits each, separated as date_parse reads them) that names
// no day: says which does not exist; false for text of another shape.
bool no_such_date(const FormField* f, const char* text, char* message) {
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  if (std::strlen(text) != kDateLength) return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!is_digit(text[i])) return false;
  for (int i : {2, 5})
    if (text[i] != '.' && text[i] != '/') return false;
  auto two = [text](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  const bool dmy = typing_order(f) == DATE_DMY;
  const int d = two(dmy ? 0 : 3), m = two(dmy ? 3 : 0), yy = two(6);
  if (m < 1 || m > 12) {
    std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "There is no month %d", m);
  } else if (d == 0) {
    say(message, "There is no day 0");
  } else {
    // Named in the century nearer today.
    int td, tm;
    long ty;
    calendar_date(date_parse("TODAY", DATE_DMY), &td, &tm, &ty);
    const long year = std::labs(yy - ty) <= std::labs(yy + 100 - ty) ? yy : yy + 100;
    std::snprintf(message, FORM_EDIT_MESSAGE_MAX + 1, "There is no %d %s %ld", d, kMonths[m - 1],
                  1900 + year);
  }
  return true;
}

bool text_to_date(const FormField* f, const char* text, std::uint16_t* day, char* message) {
  const char* b;
  const char* e;
  trim(text, &b, &e);
  const std::size_t n = static_cast<std::size_t>(e - b);
  *day = 0;
  if (n == 0) return true;
  char word[kDateLength + 1];
  if (n > kDateLength) return format_message(f, message), false;
  std::memcpy(word, b, n);
  word[n] = '\0';
  if (!is_digit(word[0])) {
    const char* keyword = keyword_of(word, n);
    if (keyword != nullptr) *day = date_parse(keyword, typing_order(f));
    if (*day == 0) format_message(f, message);
    return *day != 0;
  }
  *day = date_parse(word, typing_order(f));
  if (*day == 0) {
    if (!no_such_date(f, word, message)) format_message(f, message);
    return false;
  }
  *day = place_century(f, *day);
  return true;
}

}  // namespace

bool edited_in_editor(const FormField* f) {
  return f->type == FT_LONG || f->type == FT_DOUBLE || f->type == FT_STRING || f->type == FT_DATE;
}

int edit_length(const FormField* f) {
  return f->type == FT_DATE ? kDateLength : std::min<int>(f->width, EDIT_MAX_LENGTH);
}

void edit_text(const FormField* f, char* out, std::size_t size) {
  switch (f->type) {
    case FT_LONG: std::snprintf(out, size, "%ld", static_cast<long>(f->value.as_long)); break;
    case FT_DOUBLE:
      std::snprintf(out, size, "%.*f", std::min<int>(f->decimals, 15), f->value.as_double);
      break;
    case FT_STRING: std::snprintf(out, size, "%s", f->value.as_text ? f->value.as_text : ""); break;
    case FT_DATE:
      // No date is an empty field, and the text is in the order it is read back in.
      std::snprintf(out, size, "%s",
                    f->value.as_date == 0 ? "" : date_format(f->value.as_date, typing_order(f)));
      break;
    default: std::snprintf(out, size, "%s", ""); break;
  }
}

EditFilterFn edit_filter(const FormField* f) {
  switch (f->type) {
    case FT_LONG:
    case FT_DOUBLE: return number_filter;
    case FT_DATE: return date_filter;
    default: return nullptr;
  }
}

bool text_to_value(const FormField* f, char* text, FieldValue* value, char* message) {
  bool blank = false;
  switch (f->type) {
    case FT_LONG: {
      if (!number_shape(text, false, &blank)) return number_message(f, message), false;
      const long long v = blank ? 0 : std::strtoll(text, nullptr, 10);
      if (v < INT32_MIN || v > INT32_MAX) return number_message(f, message), false;
      value->as_long = static_cast<std::int32_t>(v);
      break;
    }
    case FT_DOUBLE:
      if (!number_shape(text, true, &blank)) return number_message(f, message), false;
      value->as_double = blank ? 0.0 : std::strtod(text, nullptr);
      break;
    case FT_STRING: value->as_text = text; break;
    case FT_DATE:
      if (!text_to_date(f, text, &value->as_date, message)) return false;
      break;
    default: return say(message, FORM_EDIT_VETOED), false;
  }
  if (field_validate(value, f)) return true;
  if (f->type == FT_DATE) {
    date_message(f, message);
  } else if (f->type == FT_STRING) {
    say(message, FORM_EDIT_VETOED);
  } else {
    number_message(f, message);
  }
  return false;
}

}  // namespace textui
