// formc: form descriptions (text) to form files and back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <textui/forms/loader.h>
#include <textui/platform/code_page.h>

namespace textui::formc {

// compile: the form file for the description text, whose quoted texts are UTF-8 written as
// bytes of the code page; false with "FILE:LINE: what" (FILE:LINE:COLUMN for a character) in
// error, also (checked) when the loader would refuse the form, at the line of the field.
bool compile(const std::string& text, const std::string& file_name, std::vector<std::uint8_t>* out,
             std::string* error, bool checked = true, int page = CODE_PAGE_DEFAULT);
// write_output: writes bytes as the file name (through a symbolic link to its target); a
// regular file is replaced whole, a device or FIFO written straight; false with the reason.
bool write_output(const char* name, const std::vector<std::uint8_t>& bytes, std::string* why);
// dump: the description of the form file read from in, its texts' bytes above 0x7F as UTF-8
// characters of the page (0: as \xNN); false with the loader's reason.
bool dump(std::FILE* in, std::string* out, FormLoadError* error, int page = 0);

}  // namespace textui::formc
