// formc: form descriptions (text) to form files and back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <textui/forms/loader.h>

namespace textui::formc {

// compile: the form file for the description text; false with "FILE:LINE: what" in error,
// also (checked) when the loader would refuse the form, at the line of the field it refuses.
bool compile(const std::string& text, const std::string& file_name, std::vector<std::uint8_t>* out,
             std::string* error, bool checked = true);
// write_output: writes bytes as the file name (through a symbolic link to its target); a
// regular file is replaced whole, a device or FIFO written straight; false with the reason.
bool write_output(const char* name, const std::vector<std::uint8_t>& bytes, std::string* why);
// dump: the description of the form file read from in; false with the loader's reason.
bool dump(std::FILE* in, std::string* out, FormLoadError* error);

}  // namespace textui::formc
