// The form file: finding and opening it by name (its layout is form_file_layout.h).
#pragma once

#include <cstdio>

namespace textui::form_file {

enum class OpenResult { opened, not_found, too_long };

// open: finds the file for the form name by the loader's rules; path receives the composed
// path (at most 255 characters, for messages), *out the open stream.
OpenResult open(const char* name, char* path, std::FILE** out);

}  // namespace textui::form_file
