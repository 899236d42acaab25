// Field validation: whether a value may stand in a field, by its type, width and limits.
#pragma once

#include <cstdint>

#include <textui/forms/records.h>

namespace textui {

// Widest FT_LONG field whose width bounds are the low 32 bits of powers of ten; wider fields
// take every 32-bit value.
inline constexpr int FIELD_LONG_WIDTH_MAX = 18;

// field_validate: 1 when the value (in the variant of the field's type) is valid, else 0.
std::uint8_t field_validate(const FieldValue* value, const FormField* field);

}  // namespace textui
