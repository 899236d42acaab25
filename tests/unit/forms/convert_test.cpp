// Field value conversion: dates, logical words, choice entries and display texts.
#include <textui/forms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "forms_test_support.h"

namespace textui {
namespace {

// Checks the conversions between field values and their text, mostly through tables of input and
// expected result. Dates are day numbers: 1 is 1 January 1900, 366 is 1 January 1901, and 0 means
// no date. The last tests go through field_format, which picks the conversion by field type and
// then fits the text to the field. TODAY and its neighbours depend on both clock and time zone, so
// tests that use them first call start_at, which sets the zone to UTC and resets the program state
// with a chosen clock.
void start_at(std::int64_t seconds) {
  setenv("TZ", "UTC", 1);
  tzset();
  HeadlessConfig cfg;
  cfg.clock_seconds = seconds;
  testing_reset_program_state(cfg);
}

TEST(DateParse, Table) {
  start_at(1'700'000'000);  // 14 November 2023, 22:13 UTC
  struct Case {
    const char* text;
    std::uint8_t order;
    // 0 when the text must be refused.
    std::uint16_t day;
  };
  // Order 1 reads the day first; 0, 2 and 7 read the month first, so 01.03.92 is 1 March (33663)
  // or 3 January (33605). Dots and slashes may be mixed, but both numbers need two places, where a
  // leading blank may stand for a zero. Day and month are checked against the calendar: 29.02.92
  // is a date and 29.02.91 is not. The words must match exactly, in capitals and without a
  // trailing blank.
  const Case cases[] = {
      {"01.03.92", 1, 33663}, {"03/01/92", 2, 33663},  {"01/03.92", 1, 33663},
      {"01-03-92", 1, 0},     {"1.3.92", 1, 0},        {"01.03.1992", 1, 0},
      {"31.04.92", 1, 0},     {"29.02.91", 1, 0},      {"29.02.92", 1, 33662},
      {"29.02.00", 1, 36584}, {"01.03.00", 1, 36585},  {"31.12.99", 1, 36524},
      {"01.01.01", 1, 366},   {"01.03.92", 0, 33605},  {"01.03.92", 7, 33605},
      {"00.01.92", 1, 0},     {"01.13.92", 1, 0},      {"32.01.92", 1, 0},
      {"01.03.-1", 1, 0},     {"today", 1, 0},         {"", 1, 0},
      {" 1.03.92", 1, 33663}, {"TODAY", 1, 45243},     {"TODAY", 2, 45243},
      {"TOMORROW", 1, 45244}, {"YESTERDAY", 0, 45242}, {"TODAY ", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_parse(c.text, c.order), c.day) << '"' << c.text << "\" order " << +c.order;
  }
}

// Two-digit years read as 1901 to 2000, so the typed date of today compares only then.
TEST(DateParse, TodayIsTheTypedDateInLeapYearsAfterFebruary) {
  struct Case {
    std::int64_t clock;
    const char* yesterday;
    const char* today;
    const char* tomorrow;
  };
  // Both clocks fall shortly after a 29 February, so a leap day left out or counted twice would
  // shift the result by one.
  const Case cases[] = {
      {826'891'200, "14.03.96", "15.03.96", "16.03.96"},  // 15 March 1996, 12:00 UTC
      {951'870'600, "29.02.00", "01.03.00", "02.03.00"},  // 1 March 2000, 00:30 UTC
  };
  for (const Case& c : cases) {
    start_at(c.clock);
    EXPECT_EQ(date_parse("TODAY", 1), date_parse(c.today, 1)) << c.today;
    // The word is read with order 2 and the typed date with order 1: the order has no effect on
    // the words.
    EXPECT_EQ(date_parse("YESTERDAY", 2), date_parse(c.yesterday, 1)) << c.yesterday;
    EXPECT_EQ(date_parse("TOMORROW", 1), date_parse(c.tomorrow, 1)) << c.tomorrow;
  }
}

TEST(DateParse, DaysPastTheLastDayNumberAreNoDate) {
  start_at(3'453'192'000);  // 5 June 2079, 12:00 UTC: day 65535
  EXPECT_EQ(date_parse("TODAY", 1), 65535);
  // 65535 is the largest number a 16-bit day can hold, so the day after it has none and gives 0.
  EXPECT_EQ(date_parse("TOMORROW", 1), 0) << "not wrapped round to a day of 1900";
}

TEST(DateParse, TodayFollowsTheLocalCalendar) {
  start_at(1'700'000'000);  // 22:13 UTC is already the next day two hours east
  // Must follow start_at, which sets the zone back to UTC. In POSIX notation the minus sign means
  // east of Greenwich, so local time is 00:13 on 15 November.
  setenv("TZ", "EET-2", 1);
  tzset();
  EXPECT_EQ(date_parse("TODAY", 1), 45244);
}

TEST(DateFormat, Table) {
  testing_reset_program_state();
  struct Case {
    std::uint16_t day;
    std::uint8_t order;
    const char* text;
  };
  // Order 2 puts the month first, 1 and 0 the day first; date_parse, in contrast, reads order 0
  // month first. Days 59 and 60 are neighbours because 1900 had no 29 February. Days 1 and 36525
  // give the same text, as the century is not shown.
  const Case cases[] = {
      {33663, 1, "01.03.92"}, {33663, 2, "03.01.92"}, {33663, 0, "01.03.92"},
      {1, 1, "01.01.00"},     {36525, 1, "01.01.00"}, {36584, 1, "29.02.00"},
      {36585, 1, "01.03.00"}, {36524, 1, "31.12.99"}, {65535, 1, "05.06.79"},
      {59, 1, "28.02.00"},    {60, 1, "01.03.00"},    {366, 1, "01.01.01"},
      {33605, 0, "03.01.92"}, {0, 1, DATE_NONE_TEXT}, {0, 2, DATE_NONE_TEXT},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(date_format(c.day, c.order), c.text) << c.day << " order " << +c.order;
  }
  // As long as a real date, so a date field keeps its width when empty, and the text reads back as
  // 0.
  EXPECT_EQ(std::string(DATE_NONE_TEXT).size(), 8u);
  EXPECT_EQ(date_parse(DATE_NONE_TEXT, 1), 0);
}

TEST(DateFormat, EveryDayReadsBack) {
  testing_reset_program_state();
  // 1 January 1901 to 31 December 2000: the days whose two-digit year reads back.
  for (std::uint16_t day = 366; day <= 36890; ++day) {
    // ASSERT stops at the first day that fails instead of reporting thousands of them.
    ASSERT_EQ(date_parse(date_format(day, 1), 1), day);
    ASSERT_EQ(date_parse(date_format(day, 2), 2), day);
  }
}

TEST(BoolParse, Table) {
  struct Case {
    const char* text;
    std::uint8_t style;
    std::uint8_t result;
  };
  // Result 2 means the text is not a word of that style. Matching is exact and in capitals, and
  // styles 0 and 4 accept nothing.
  const Case cases[] = {
      {"TRUE", 1, 1}, {"T", 1, 1},    {"FALSE", 1, 0}, {"F", 1, 0},   {"true", 1, 2},
      {"1", 1, 2},    {"YES", 2, 1},  {"Y", 2, 1},     {"NO", 2, 0},  {"N", 2, 0},
      {"T", 2, 2},    {"ON", 3, 1},   {"1", 3, 1},     {"OFF", 3, 0}, {"0", 3, 0},
      {"on", 3, 2},   {"TRUE", 0, 2}, {"1", 0, 2},     {"", 1, 2},    {"YES", 4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bool_parse(c.text, c.style), c.result) << '"' << c.text << "\" style " << +c.style;
  }
}

TEST(BoolFormat, Table) {
  struct Case {
    std::uint8_t value, style, width;
    const char* text;
  };
  // A value other than 0 counts as true, as 7 and 255 show. Width matters only for style 3, where
  // 1 selects the digit; it does not cut the text, so NO stays whole at width 1. Styles without
  // words show plus or minus signs.
  const Case cases[] = {
      {1, 3, 1, "1"},     {0, 3, 1, "0"},     {1, 3, 4, "ON"},    {0, 3, 4, "OFF"},
      {0, 3, 0, "OFF"},   {0, 0, 5, "-----"}, {1, 0, 5, "+++++"}, {7, 1, 5, "TRUE"},
      {0, 1, 5, "FALSE"}, {255, 2, 3, "YES"}, {0, 2, 1, "NO"},    {1, 9, 1, "+++++"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(bool_format(c.value, c.style, c.width), c.text)
        << +c.value << " style " << +c.style << " width " << +c.width;
  }
}

TEST(ChoiceItem, Table) {
  struct Case {
    std::int16_t n;
    const char* list;
    const char* entry;
  };
  // Entries count from 0. Two separators in a row enclose an empty entry that still takes a
  // number, so c is entry 2 of a||c. A number outside the list gives an empty string too, so the
  // caller cannot tell the two apart.
  const Case cases[] = {
      {0, "Basic|Plus|Premium", "Basic"},
      {1, "Basic|Plus|Premium", "Plus"},
      {2, "Basic|Plus|Premium", "Premium"},
      {3, "Basic|Plus|Premium", ""},
      {-1, "Basic|Plus|Premium", ""},
      {-32768, "a|b", ""},
      {1, "a||c", ""},
      {2, "a||c", "c"},
      {0, "|b", ""},
      {1, "|b", "b"},
      {1, "a|", ""},
      {0, "", ""},
      {0, "single", "single"},
      {1, "single", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(choice_item(c.n, '|', c.list), c.entry) << c.n << " of \"" << c.list << '"';
  }
  EXPECT_STREQ(choice_item(1, ',', "a,b|c"), "b|c");
  EXPECT_STREQ(choice_item(0, '|', nullptr), "");
}

TEST(ChoiceItem, LongestEntryIsKept) {
  const std::string list = "x|" + std::string(255, 'y');
  EXPECT_EQ(std::string(choice_item(1, '|', list.c_str())), std::string(255, 'y'));
}

TEST(FieldFormat, EveryType) {
  testing_reset_program_state();
  char text[32] = "Ada";
  char list[] = "Basic|Plus|Premium";
  char fixed[] = "Count:";
  auto field = [](std::uint8_t type, std::uint8_t width, std::uint8_t decimals = 0,
                  std::uint8_t format = 0) {
    FormField f{};
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.format = format;
    return f;
  };
  struct Case {
    FormField f;
    const char* shown;
  };
  std::vector<Case> cases;
  // Takes the field by value, so f can be changed and added again without altering the cases
  // already stored.
  auto add = [&cases](FormField f, const char* shown) { cases.push_back({f, shown}); };
  FormField f = field(FT_LONG, 6);
  f.value.as_long = -42;
  add(f, "   -42");
  // Numbers are aligned right and never cut here: five digits in a field of width 2 are shown
  // whole.
  f.width = 2;
  f.value.as_long = 12345;
  add(f, "12345");
  f.width = 11;
  f.value.as_long = INT32_MIN;
  add(f, "-2147483648");
  f = field(FT_DOUBLE, 8, 2);
  f.value.as_double = 3.14159;
  add(f, "    3.14");
  // The nearest double to 2.005 lies just below it, hence 2.00 and not 2.01.
  f.value.as_double = -2.005;
  add(f, "   -2.00");
  f = field(FT_DOUBLE, 3, 0);
  // Exactly halfway, and the expected result is the even neighbour, 2.
  f.value.as_double = 2.5;
  add(f, "  2");
  f = field(FT_STRING, 5);
  f.value.as_text = text;
  add(f, "Ada  ");
  f.width = 2;
  add(f, "Ad");
  // The width of 3 is ignored: a date shows its full eight characters.
  f = field(FT_DATE, 3, 0, DATE_MDY);
  f.value.as_date = 33663;
  add(f, "03.01.92");
  f.value.as_date = 0;
  add(f, DATE_NONE_TEXT);
  f = field(FT_LOGICAL, 1, 0, LOGICAL_TRUE_FALSE);
  f.value.as_byte = 1;
  add(f, "T");
  f.value.as_byte = 0;
  add(f, "F");
  f = field(FT_LOGICAL, 6, 0, LOGICAL_YES_NO);
  f.value.as_byte = 1;
  add(f, "YES   ");
  f = field(FT_LOGICAL, 1, 0, LOGICAL_ON_OFF);
  add(f, "0");
  f = field(FT_CHOICE, 6);
  f.choice_list = list;
  // Choice values count from 1, unlike choice_item: 2 selects Plus, and 0 means nothing chosen and
  // shows blanks.
  f.value.as_byte = 2;
  add(f, "Plus  ");
  f.width = 3;
  f.value.as_byte = 3;
  add(f, "Pre");
  f.value.as_byte = 0;
  add(f, "   ");
  f = field(FT_TEXT, 10);
  f.fixed_text = fixed;
  add(f, "    Count:");
  f.width = 3;
  add(f, "Count:");
  // Types 0 and 8 are not known, so the error text is shown, cut or padded to the field width.
  add(field(0, 5), "?INTE");
  add(field(8, 16), "?INTERNAL ERROR ");
  for (const Case& c : cases) {
    EXPECT_STREQ(field_format(&c.f), c.shown) << "type " << +c.f.type << " width " << +c.f.width;
  }
}

TEST(FieldFormat, CutToTheLongestDisplayText) {
  testing_reset_program_state();
  FormField f{};
  f.type = FT_LONG;
  f.width = 255;
  f.value.as_long = 7;
  // Aligned right at width 255, the 7 would be the last character, so the cut leaves only blanks.
  EXPECT_EQ(std::string(field_format(&f)), std::string(FIELD_TEXT_MAX, ' '));
  std::string long_text(255, 'x');
  f.type = FT_TEXT;
  f.fixed_text = long_text.data();
  EXPECT_EQ(std::string(field_format(&f)), std::string(FIELD_TEXT_MAX, 'x'));
}

}  // namespace
}  // namespace textui
