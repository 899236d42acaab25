// The form file: finding and opening it by name (its layout is form_file_layout.h).
#pragma once

#include <cstdio>

namespace textui::form_file {

enum class OpenResult { opened, not_found, unusable, too_long };

// open: finds the file for the form name by the loader's rules; path receives the composed
// path (at most 255 characters, for messages), *out the open stream. unusable: no file opened
// and one was there that could not be (unreadable, no regular file): path is that file and
// *error why (file_open_regular's error).
OpenResult open(const char* name, char* path, std::FILE** out, int* error);

}  // namespace textui::form_file
