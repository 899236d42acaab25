/*
 * Converts field values to the text a form shows, and typed dates and logical words back to
 * values. Dates go through day_number and calendar_date, which count in opposite directions over
 * the same month and year lengths, with years held as offsets from 1900. field_format picks a
 * layout by field type and takes date, logical and choice words from the other operations here.
 * Results stay in static buffers, so a field_format call also overwrites the date, logical or
 * choice text it draws on.
 */
#include <textui/forms/convert.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <textui/platform/clock.h>

#include "forms_internal.h"

namespace textui {
namespace {

// Eight characters and the terminator. The buffers are separate because field_format reads one of
// the first three while writing field_text, and formatting must not overlap its source.
char date_text[9];
char bool_text[6];
char choice_text[FORM_TEXT_MAX + 1];
char field_text[FIELD_TEXT_MAX + 1];

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr long kSecondsPerDay = 86400;

// Year offsets from 1900: leap when a multiple of 4 other than 0 (1900 is not).
bool leap_year(long year) { return year != 0 && year % 4 == 0; }
int year_days(long year) { return leap_year(year) ? 366 : 365; }
// The month must be 1 to 12, since it indexes the table unchecked; date_parse tests it before
// calling.
int month_days(int month, long year) {
  return month == 2 && leap_year(year) ? 29 : kMonthDays[month - 1];
}

// Formats into a result buffer, cutting what does not fit (wide fields, long texts).
__attribute__((format(printf, 3, 4))) void format_into(char* out, std::size_t size, const char* fmt,
                                                       ...) {
  std::va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(out, size, fmt, ap);
  va_end(ap);
}

}  // namespace

// Adds the days of the full months and years before the date: 1 March 1900 is 1 + 31 + 28 = 60.
// Results outside 1 to 65535 become 0, the value for no date.
std::uint16_t day_number(long day, int month, long year) {
  if (year < 0) return 0;
  long n = day;
  for (int m = 1; m < month; ++m) n += month_days(m, year);
  // The limit on n ends the loop early for a far year, as the result is already out of range.
  for (long y = 0; y < year && n <= 0xFFFF; ++y) n += year_days(y);
  return n >= 1 && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

// Takes off whole years, then whole months, while at least one day remains. For 366, taking off
// the 365 days of 1900 leaves 1, giving 1 January of year 1. Testing for more than 0 keeps 365 as
// 31 December 1900 instead of day 0 of the next year.
void calendar_date(std::uint16_t number, int* day, int* month, long* year) {
  long count = number;
  long y = 0;
  while (count - year_days(y) > 0) count -= year_days(y++);
  int m = 1;
  while (count - month_days(m, y) > 0) count -= month_days(m++, y);
  *day = static_cast<int>(count);
  *month = m;
  *year = y;
}

void convert_reset_buffers() {
  date_text[0] = bool_text[0] = choice_text[0] = field_text[0] = '\0';
}

std::uint16_t date_parse(const char* text, std::uint8_t order) {
  if (text == nullptr) return 0;
  long shift;
  if (std::strcmp(text, "TODAY") == 0) {
    shift = 0;
  } else if (std::strcmp(text, "TOMORROW") == 0) {
    shift = kSecondsPerDay;
  } else if (std::strcmp(text, "YESTERDAY") == 0) {
    shift = -kSecondsPerDay;
  } else {
    if (std::strlen(text) != 8) return 0;
    if ((text[2] != '.' && text[2] != '/') || (text[5] != '.' && text[5] != '/')) return 0;
    // Each part is read as atoi reads it; the separators end the first two.
    long day = std::atol(order == DATE_DMY ? text : text + 3);
    long month = std::atol(order == DATE_DMY ? text + 3 : text);
    long year = std::atol(text + 6);
    // Year 00 means 2000, while 01 to 99 stay in 1901 to 1999.
    if (year == 0) year = 100;
    if (year < 0) return 0;
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    // The month must be in range before this lookup. 29.02.00 passes because its year is now 100,
    // a leap year.
    if (day > month_days(static_cast<int>(month), year)) return 0;
    return day_number(day, static_cast<int>(month), year);
  }
  std::time_t when = static_cast<std::time_t>(clock_seconds() + shift);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return 0;
  // tm_mon counts from 0 and needs the 1 added; tm_year is already an offset from 1900.
  return day_number(local.tm_mday, local.tm_mon + 1, local.tm_year);
}

const char* date_format(std::uint16_t day, std::uint8_t order) {
  if (day == 0) {
    format_into(date_text, sizeof date_text, "%s", DATE_NONE_TEXT);
    return date_text;
  }
  int d, month;
  long year;
  calendar_date(day, &d, &month, &year);
  // Only two digits fit, so the century is lost: offsets 5 and 105 both print as 05.
  int printed_year = static_cast<int>(year > 99 ? year - 100 : year);
  if (order == DATE_MDY) {
    format_into(date_text, sizeof date_text, "%02d.%02d.%02d", month, d, printed_year);
  } else {
    format_into(date_text, sizeof date_text, "%02d.%02d.%02d", d, month, printed_year);
  }
  return date_text;
}

std::uint8_t bool_parse(const char* text, std::uint8_t style) {
  if (text == nullptr) return BOOL_UNKNOWN;
  auto is = [text](const char* word) { return std::strcmp(text, word) == 0; };
  switch (style) {
    case LOGICAL_TRUE_FALSE:
      return is("TRUE") || is("T") ? 1 : is("FALSE") || is("F") ? 0 : BOOL_UNKNOWN;
    case LOGICAL_YES_NO: return is("YES") || is("Y") ? 1 : is("NO") || is("N") ? 0 : BOOL_UNKNOWN;
    case LOGICAL_ON_OFF: return is("ON") || is("1") ? 1 : is("OFF") || is("0") ? 0 : BOOL_UNKNOWN;
    default: return BOOL_UNKNOWN;
  }
}

const char* bool_format(std::uint8_t value, std::uint8_t style, std::uint8_t width) {
  const bool on = value != 0;
  const char* word;
  switch (style) {
    case LOGICAL_TRUE_FALSE: word = on ? "TRUE" : "FALSE"; break;
    case LOGICAL_YES_NO: word = on ? "YES" : "NO"; break;
    case LOGICAL_ON_OFF: word = width == 1 ? (on ? "1" : "0") : (on ? "ON" : "OFF"); break;
    default: word = on ? "+++++" : "-----"; break;
  }
  format_into(bool_text, sizeof bool_text, "%s", word);
  return bool_text;
}

// A negative n moves away from 0 at each separator, so the walk reaches the end and gives the
// empty text. That is how a stored choice value of 0, passed as -1, shows as nothing.
const char* choice_item(std::int16_t n, char separator, const char* list) {
  choice_text[0] = '\0';
  if (list == nullptr) return choice_text;
  const char* p = list;
  // Stops just past the nth separator: entry 1 of "RED|GREEN" starts at the G.
  while (n != 0 && *p != '\0') {
    if (*p == separator) --n;
    ++p;
  }
  if (*p == '\0') return choice_text;
  std::size_t len = 0;
  while (p[len] != '\0' && p[len] != separator && len < sizeof choice_text - 1) ++len;
  std::memcpy(choice_text, p, len);
  choice_text[len] = '\0';
  return choice_text;
}

const char* field_format(const FormField* f) {
  // The width and decimals go in as printf's '*' arguments: the same layout as a format
  // built from a template, and the result is cut to the buffer.
  const int w = f->width;
  const int d = f->decimals;
  char* out = field_text;
  const std::size_t size = sizeof field_text;
  switch (f->type) {
    // For numbers the width is a minimum: 42 in width 5 gets three leading blanks, and a longer
    // number keeps all its digits.
    case FT_LONG: format_into(out, size, "%*ld", w, static_cast<long>(f->value.as_long)); break;
    case FT_DOUBLE: format_into(out, size, "%*.*f", w, d, f->value.as_double); break;
    case FT_STRING:
      // Width and precision together pad a short text and cut a long one to exactly w characters.
      format_into(out, size, "%-*.*s", w, w, f->value.as_text ? f->value.as_text : "");
      break;
    // The field's width plays no part here; a date takes eight cells.
    case FT_DATE: format_into(out, size, "%s", date_format(f->value.as_date, f->format)); break;
    case FT_LOGICAL:
      format_into(out, size, "%-*.*s", w, w, bool_format(f->value.as_byte, f->format, f->width));
      break;
    case FT_CHOICE:
      format_into(
          out, size, "%-*.*s", w, w,
          choice_item(static_cast<std::int16_t>(f->value.as_byte - 1), '|', f->choice_list));
      break;
    // No precision is given, so a fixed text longer than the width is shown in full, up to the
    // buffer's limit.
    case FT_TEXT: format_into(out, size, "%*s", w, f->fixed_text ? f->fixed_text : ""); break;
    default: format_into(out, size, "%-*.*s", w, w, "?INTERNAL ERROR"); break;
  }
  return field_text;
}

}  // namespace textui
