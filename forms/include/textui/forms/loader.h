// The form file loader. A form file is a 59-byte header ("T", "3", "1", "K" at 0, 22, 24, 41),
// a 92-byte form record and per field a 48-byte record with its type's data, little-endian.
//
// Finding the file for a name: the path is the name's directory, its file name (or "ZOLFORM")
// and its extension (or ".CFO"); at most 255 characters. Tried in this order, the first file
// that opens ending the search:
//   1. the path itself;
//   2. if the name has a directory part, nothing else;
//   3. $FORMS + "/" (unless it ends with "/") + file name and extension, when FORMS is set;
//   4. the current directory, then each entry of $PATH (split at ":"; an empty entry is the
//      current directory).
// In each directory the exact name is taken first; when it is missing, the first name in
// byte order that equals it without regard to letter case. Only regular files count;
// candidates in $FORMS or $PATH whose path would exceed 255 characters are skipped. When no
// file opens and one was there that could not be opened (unreadable, or no regular file),
// the refusal names that file and the reason; "not found" is for a name found nowhere.
#pragma once

#include <cstdint>
#include <cstdio>

#include <textui/forms/records.h>

namespace textui {

// Layout of the file.
inline constexpr int FORM_HEADER_SIZE = 59;
inline constexpr int FORM_RECORD_SIZE = 92;
inline constexpr int FIELD_RECORD_SIZE = 48;
inline constexpr int FORM_PATH_MAX = 255;
inline constexpr const char* FORM_DEFAULT_NAME = "ZOLFORM";
inline constexpr const char* FORM_DEFAULT_EXT = ".CFO";

// Why a load was refused.
struct FormLoadError {
  std::int16_t field;  // 1-based field number, 0 when not inside a field
  long offset;         // byte offset in the file where the fault lies, -1 for none
  char rule[96];       // what was wrong
  int open_error;      // a file was found that could not be opened: file_open_regular's error
                       // (rule says why); 0 otherwise
};

// form_load: finds and loads the named form into a form holding none; 0 loaded (state
// FORM_LOADED, on_change null), 1 refused (FORM_NOT_LOADED, no fields, nothing held).
std::int16_t form_load(Form* form, const char* name);
// form_load_explained: form_load that also says why it refused (err may be null).
std::int16_t form_load_explained(Form* form, const char* name, FormLoadError* err);
// form_load_stream: loads from a stream positioned at the header (left open); as form_load.
std::int16_t form_load_stream(Form* form, std::FILE* in, FormLoadError* err);
// form_read_raw: reads the file as it stands, date codes kept and values not validated (for
// tools that show a file); 0 read, 1 refused as form_load_stream. Free with form_free.
std::int16_t form_read_raw(Form* form, std::FILE* in, FormLoadError* err);
// form_free: puts a shown form's cells back, releases every field; FORM_NOT_LOADED after.
void form_free(Form* form);

}  // namespace textui
