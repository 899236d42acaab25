// Internals shared by the forms sources.
#pragma once

#include <cstdint>

#include <textui/forms/records.h>

namespace textui {

// day_number: the day number of a checked calendar date (year as its offset from 1900); 0 when
// it lies outside 1..65535.
std::uint16_t day_number(long day, int month, long year);
// calendar_date: the day of the month, month and year offset of a day number from 1.
void calendar_date(std::uint16_t number, int* day, int* month, long* year);

// power_low32: 10 to the power e as an integer taken as a 32-bit signed number (its low 32
// bits), the width bounds of FT_LONG fields; 0 for a negative e.
std::int64_t power_low32(int e);
// power_of_ten: 10 to the power e, correctly rounded; the width bounds of FT_DOUBLE fields.
double power_of_ten(int e);

// convert_reset_buffers: the conversion result buffers as at program start.
void convert_reset_buffers();
// put_back_saved_cells: puts a shown form's saved cells back at its place and releases them.
void put_back_saved_cells(Form* form);

}  // namespace textui
