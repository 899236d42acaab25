// Internals shared by the forms sources.
#pragma once

#include <textui/forms/records.h>

namespace textui {

// convert_reset_buffers: the conversion result buffers as at program start.
void convert_reset_buffers();
// put_back_saved_cells: puts a shown form's saved cells back at its place and releases them.
void put_back_saved_cells(Form* form);

}  // namespace textui
