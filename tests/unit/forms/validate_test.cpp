// Field validation by type, width, decimals and limits.
#include <textui/forms.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "forms_test_support.h"

namespace textui {
namespace {

// Checks field_validate against hand-built fields of each type, without a form or a screen. Each
// test starts from a zeroed FormField, sets the type and only the members that matter to it, then
// asks for a verdict on single values: 1 accepts, 0 refuses. The number tests go through small
// helpers that put the value into the matching FieldValue member, so the field's type has to agree
// with the helper used. Width bounds are tested apart from min and max, which count only while
// their flags are set.
FormField long_field(std::uint8_t width) {
  FormField f{};
  f.type = FT_LONG;
  f.width = width;
  return f;
}

std::uint8_t valid_long(const FormField& f, std::int32_t v) {
  FieldValue value{};
  value.as_long = v;
  return field_validate(&value, &f);
}

std::uint8_t valid_double(const FormField& f, double v) {
  FieldValue value{};
  value.as_double = v;
  return field_validate(&value, &f);
}

TEST(ValidateLong, WidthBounds) {
  struct Case {
    std::uint8_t width;
    std::int32_t v;
    std::uint8_t valid;
  };
  // The width counts the minus sign: width 3 takes 999 but goes down only to -99, and width 1
  // takes no negative number. Width 0 refuses even 0. At width 10 the upper bound wraps:
  // 10000000000 - 2 * 4294967296 = 1410065408, the first value refused, while the lower bound is
  // still -10^9. At width 11 that same wrapped number becomes the lower bound.
  const Case cases[] = {
      {3, 999, 1},
      {3, -99, 1},
      {3, 1000, 0},
      {3, -100, 0},
      {3, 0, 1},
      {1, 0, 1},
      {1, 9, 1},
      {1, 10, 0},
      {1, -1, 0},
      {0, 0, 0},
      {0, -1, 0},
      {0, 1, 0},
      {2, 99, 1},
      {2, -9, 1},
      {2, -10, 0},
      // Width 10 and 11: the low 32 bits of the powers of ten, as stored forms rely on.
      {10, 1410065407, 1},
      {10, 1410065408, 0},
      {10, -999999999, 1},
      {10, -1000000000, 0},
      {11, 1215752191, 1},
      {11, 1215752192, 0},
      {11, -1410065407, 1},
      {11, -1410065408, 0},
      {18, 0, 0},  // 10^18 has low 32 bits 2808348672, negative as a 32-bit number
      {19, INT32_MAX, 1},
      {19, INT32_MIN, 1},
      {255, -5, 1},
  };
  for (const Case& c : cases) {
    // The unary plus promotes the uint8_t to int; without it the stream would print a character.
    EXPECT_EQ(valid_long(long_field(c.width), c.v), c.valid) << c.v << " width " << +c.width;
  }
}

TEST(ValidateLong, Limits) {
  FormField f = long_field(3);
  // 9 fits in width 3, so its refusal can only come from the limit. Both limits are inclusive: 10
  // and 500 pass.
  f.has_min = 1;
  f.min.as_long = 10;
  EXPECT_EQ(valid_long(f, 9), 0);
  EXPECT_EQ(valid_long(f, 10), 1);
  f.has_max = 1;
  f.max.as_long = 500;
  EXPECT_EQ(valid_long(f, 500), 1);
  EXPECT_EQ(valid_long(f, 501), 0);
  f.has_min = f.has_max = 0;  // limits that do not apply are not read
  // min and max still hold 10 and 500 here, so accepting 9 and 501 shows that the flags alone
  // switch the limits.
  EXPECT_EQ(valid_long(f, 9), 1);
  EXPECT_EQ(valid_long(f, 501), 1);
}

TEST(ValidateDouble, BoundsAtEachPowerOfTen) {
  // The bounds are 10^(w-d-1)+1 above and -(10^(w-d-2)+1) below, exact wherever a double
  // holds the power exactly.
  FormField f{};
  f.type = FT_DOUBLE;
  // The largest power reached is 10^22 (w = 23, d = 0), the last power of ten that a double holds
  // exactly.
  for (int w = 0; w <= 23; ++w) {
    for (int d = 0; d <= std::min(w, 3); ++d) {
      f.width = static_cast<std::uint8_t>(w);
      f.decimals = static_cast<std::uint8_t>(d);
      // For width 8 with 2 decimals this gives 10^5 + 1 = 100001 and -(10^4 + 1) = -10001. Both
      // bounds are themselves refused; nextafter towards 0 yields the closest double inside, which
      // must pass, so a bound off by a single step shows up.
      const double hi = std::pow(10.0, w - d - 1) + 1.0;
      const double lo = -std::pow(10.0, w - d - 2) - 1.0;
      const std::string at = "width " + std::to_string(w) + "." + std::to_string(d);
      EXPECT_EQ(valid_double(f, hi), 0) << at;
      EXPECT_EQ(valid_double(f, std::nextafter(hi, 0.0)), 1) << at;
      EXPECT_EQ(valid_double(f, lo), 0) << at;
      EXPECT_EQ(valid_double(f, std::nextafter(lo, 0.0)), 1) << at;
    }
  }
  f.width = 255;
  f.decimals = 0;
  EXPECT_EQ(valid_double(f, 1e200), 1) << "a width past a double's range takes any finite value";
}

TEST(ValidateDouble, Bounds) {
  FormField f{};
  f.type = FT_DOUBLE;
  struct Case {
    std::uint8_t width, decimals;
    double v;
    std::uint8_t valid;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Only magnitude is checked, not the printed length: 100000.5 passes at 8.2 although it takes
  // nine characters with two decimals. At width 0 the bounds are 0.1 + 1 = 1.1 and -(0.01 + 1) =
  // -1.01, hence -1.0 passes and -1.02 does not.
  const Case cases[] = {
      {8, 2, 99999.99, 1}, {8, 2, 100000.5, 1}, {8, 2, 100001, 0},
      {8, 2, -10000.5, 1}, {8, 2, -10001, 0},   {4, 2, 10.99, 1},
      {4, 2, 11, 0},       {4, 2, -1.99, 1},    {4, 2, -2, 0},
      {8, 2, nan, 0},      {0, 0, 1.09, 1},     {0, 0, 1.1, 0},
      {0, 0, -1.0, 1},     {0, 0, -1.02, 0},    {8, 2, std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    f.width = c.width;
    f.decimals = c.decimals;
    EXPECT_EQ(valid_double(f, c.v), c.valid) << c.v << " width " << +c.width << "." << +c.decimals;
  }
}

TEST(ValidateDouble, Limits) {
  FormField f{};
  f.type = FT_DOUBLE;
  f.width = 8;
  f.decimals = 2;
  f.has_max = 1;
  f.max.as_double = 5.0;
  EXPECT_EQ(valid_double(f, 5.0), 1);
  EXPECT_EQ(valid_double(f, 5.000001), 0);
  f.has_min = 1;
  f.min.as_double = -1.0;
  EXPECT_EQ(valid_double(f, -1.0), 1);
  EXPECT_EQ(valid_double(f, -1.5), 0);
  // NaN makes every ordered comparison false, so a check that only asked "below min or above max"
  // would let it through.
  EXPECT_EQ(valid_double(f, std::nan("")), 0);
}

TEST(ValidateString, Length) {
  FormField f{};
  f.type = FT_STRING;
  f.width = 20;
  // as_text points straight into these buffers, so the strings have to outlive the calls. An empty
  // string is a valid value; a null pointer is not.
  std::string twenty(20, 'x'), twentyone(21, 'x'), empty;
  FieldValue v{};
  v.as_text = twenty.data();
  EXPECT_EQ(field_validate(&v, &f), 1);
  v.as_text = twentyone.data();
  EXPECT_EQ(field_validate(&v, &f), 0);
  v.as_text = empty.data();
  EXPECT_EQ(field_validate(&v, &f), 1);
  v.as_text = nullptr;
  EXPECT_EQ(field_validate(&v, &f), 0);
}

TEST(ValidateDate, LimitsAroundToday) {
  testing_reset_program_state();
  const std::uint16_t today = date_parse("TODAY", 1);
  FormField f{};
  f.type = FT_DATE;
  FieldValue v{};
  v.as_date = 0;
  EXPECT_EQ(field_validate(&v, &f), 1) << "no limit: any day number, 0 included";
  f.has_min = 1;
  f.min.as_date = today;
  // Arithmetic on uint16_t is done in int, so each neighbouring day is cast back to the width of
  // as_date.
  v.as_date = static_cast<std::uint16_t>(today - 1);
  EXPECT_EQ(field_validate(&v, &f), 0);
  v.as_date = today;
  EXPECT_EQ(field_validate(&v, &f), 1);
  f.has_max = 1;
  f.max.as_date = static_cast<std::uint16_t>(today + 1);
  v.as_date = static_cast<std::uint16_t>(today + 1);
  EXPECT_EQ(field_validate(&v, &f), 1);
  v.as_date = static_cast<std::uint16_t>(today + 2);
  EXPECT_EQ(field_validate(&v, &f), 0);
}

TEST(ValidateOthers, ChoiceLogicalTextAndUnknownTypes) {
  FormField f{};
  FieldValue v{};
  f.type = FT_CHOICE;
  f.choice_count = 3;
  // Entries count from 1 to choice_count, so with three choices both 0 and 4 are refused.
  const std::uint8_t expected[] = {0, 1, 1, 1, 0};
  for (std::uint8_t n = 0; n <= 4; ++n) {
    v.as_byte = n;
    EXPECT_EQ(field_validate(&v, &f), expected[n]) << "entry " << +n;
  }
  f.type = FT_LOGICAL;
  v.as_byte = 200;
  EXPECT_EQ(field_validate(&v, &f), 1);
  f.type = FT_TEXT;
  EXPECT_EQ(field_validate(&v, &f), 1);
  for (std::uint8_t type : {0, 8, 255}) {
    f.type = type;
    // Zeroed so that no value left from the cases above plays a part; the type alone decides the
    // refusal.
    v.as_long = 0;
    EXPECT_EQ(field_validate(&v, &f), 0) << "type " << +type;
  }
}

}  // namespace
}  // namespace textui
