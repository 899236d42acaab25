#include <textui/forms/validate.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "forms_internal.h"

namespace textui {

std::int64_t power_low32(int e) {
  if (e < 0) return 0;
  std::uint64_t p = 1;
  for (int i = 0; i < e; ++i) p *= 10;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p));
}

double power_of_ten(int e) {
  // Products of tens are exact up to 1e22; past that the decimal reading rounds correctly.
  // No libm: the programs then map one library fewer at start.
  if (e < -22 || e > 22) return std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
  double p = 1.0;
  for (int i = 0; i < std::abs(e); ++i) p *= 10.0;
  return e < 0 ? 1.0 / p : p;
}

namespace {

bool long_valid(std::int32_t v, const FormField* f) {
  if (f->has_min && v < f->min.as_long) return false;
  if (f->has_max && v > f->max.as_long) return false;
  // Stored forms rely on the truncated bounds up to width 18; 10^19 and beyond would not
  // even fit 64 bits, and such a width holds any 32-bit value.
  if (f->width > FIELD_LONG_WIDTH_MAX) return true;
  if (!(v < power_low32(f->width))) return false;
  return v > -power_low32(f->width - 1);
}

bool double_valid(double v, const FormField* f) {
  const int w = f->width;
  const int d = f->decimals;
  // Written so that a NaN fails each comparison it meets.
  if (f->has_min && !(v >= f->min.as_double)) return false;
  if (f->has_max && v > f->max.as_double) return false;
  if (!(v < power_of_ten(w - d - 1) + 1.0)) return false;
  return v > -power_of_ten(w - d - 2) - 1.0;
}

}  // namespace

std::uint8_t field_validate(const FieldValue* value, const FormField* f) {
  switch (f->type) {
    case FT_LONG: return long_valid(value->as_long, f);
    case FT_DOUBLE: return double_valid(value->as_double, f);
    case FT_STRING:
      return value->as_text != nullptr && strnlen(value->as_text, f->width + 1u) <= f->width;
    case FT_DATE:
      if (f->has_min && value->as_date < f->min.as_date) return 0;
      if (f->has_max && value->as_date > f->max.as_date) return 0;
      return 1;
    case FT_LOGICAL: return 1;
    case FT_CHOICE: return value->as_byte >= 1 && value->as_byte <= f->choice_count;
    case FT_TEXT: return 1;
    default: return 0;
  }
}

}  // namespace textui
