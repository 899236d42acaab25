// Files that outside input names. Only a regular file is read: a FIFO with no writer would
// block the open, a device such as /dev/zero would never end, a directory is no content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace textui {

inline constexpr int FILE_NOT_REGULAR = -1;  // file_open_regular's error: exists, no regular file

// What file_read_line found.
enum class FileLine : std::uint8_t {
  line,      // a line ended by its newline
  last,      // a last line without a newline
  end,       // nothing more
  too_long,  // a line over the limit (its first max + 1 bytes read)
  failed,    // a read error (errno says why)
};

// file_open_regular: the named regular file open for reading (close-on-exec, never blocking
// on the open); null with *error the system's error number or FILE_NOT_REGULAR.
std::FILE* file_open_regular(const char* path, int* error);
// file_error_text: what an error of file_open_regular means, as a message says it.
const char* file_error_text(int error);
// file_read_line: the next line of in, without its newline, into *line; no more than max + 1
// bytes of it are read.
FileLine file_read_line(std::FILE* in, std::size_t max, std::string* line);
// file_read_bounded: the rest of in appended to *out; false when it is over max bytes (*out
// then holds max + 1) or a read failed (errno says why).
bool file_read_bounded(std::FILE* in, std::size_t max, std::string* out);
// file_close_written: flushes a stream written to and closes it (stdout is only flushed);
// false, with errno saying why, when any of its writes was lost.
bool file_close_written(std::FILE* out);

}  // namespace textui
