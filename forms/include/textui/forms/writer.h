// The form file writer: the bytes of a form file for a form record, the loader's layout
// (loader.h) written back. It writes what form_read_raw reads, so date limits and initial
// values may be the codes DATE_YESTERDAY, DATE_TODAY and DATE_TOMORROW.
#pragma once

#include <cstdint>
#include <vector>

#include <textui/forms/records.h>

namespace textui {

// form_write: the form file for the form's record and fields into out; 0 written, 1 refused
// (more than FORM_MAX_FIELDS fields, or a field missing) with out left empty. Texts longer
// than the file holds are cut at its limits; a string field's initial text at its width.
std::int16_t form_write(const Form* form, std::vector<std::uint8_t>* out);

}  // namespace textui
