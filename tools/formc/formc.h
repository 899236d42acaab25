// formc: form descriptions (text) to form files and back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <textui/forms/loader.h>

namespace textui::formc {

// compile: the form file for the description text; false with "FILE:LINE: what" in error.
bool compile(const std::string& text, const std::string& file_name, std::vector<std::uint8_t>* out,
             std::string* error);
// dump: the description of the form file read from in; false with the loader's reason.
bool dump(std::FILE* in, std::string* out, FormLoadError* error);

}  // namespace textui::formc
