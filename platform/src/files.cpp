// Files that outside input names, and streams whose writes must not be lost unnoticed.
#include <textui/platform/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace textui {

// Opens, reads and closes stdio streams so that failures reach the caller. file_open_regular
// yields a stream only for a regular file, checked on the open descriptor so that the file tested
// is the file read. The two readers go at most one byte past their limit, which tells oversized
// input from input that just fits.
std::FILE* file_open_regular(const char* path, int* error) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the type check below.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  struct stat st;
  int why = 0;
  if (fstat(fd, &st) != 0)
    why = errno;
  else if (!S_ISREG(st.st_mode))
    why = FILE_NOT_REGULAR;
  if (why != 0) {
    *error = why;
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    *error = errno;
    ::close(fd);
  }
  return f;
}

const char* file_error_text(int error) {
  return error == FILE_NOT_REGULAR ? "not a regular file" : std::strerror(error);
}

FileLine file_read_line(std::FILE* in, std::size_t max, std::string* line) {
  line->clear();
  int c = 0;
  // With max 3, "abcd" stops after its fourth byte and is too_long; "abc" and a newline still fit
  // and are a line.
  while (line->size() <= max && (c = getc_unlocked(in)) != EOF && c != '\n')
    *line += static_cast<char>(c);
  if (std::ferror(in) != 0) return FileLine::failed;
  if (line->size() > max) return FileLine::too_long;
  if (c == '\n') return FileLine::line;
  return line->empty() ? FileLine::end : FileLine::last;
}

bool file_read_bounded(std::FILE* in, std::size_t max, std::string* out) {
  char buf[65536];
  std::size_t room = max + 1;  // one byte past the limit tells a file over it
  while (room > 0) {
    const std::size_t n = std::fread(buf, 1, std::min(room, sizeof buf), in);
    if (n == 0) break;
    out->append(buf, n);
    room -= n;
  }
  if (std::ferror(in) != 0) return false;
  if (room == 0) {
    errno = EFBIG;
    return false;
  }
  return true;
}

bool file_close_written(std::FILE* out) {
  errno = 0;
  bool ok = std::fflush(out) == 0 && std::ferror(out) == 0;
  int why = errno;
  // stdout is flushed but stays open. A close error sets the reason only if nothing failed
  // earlier.
  if (out != stdout && std::fclose(out) != 0 && ok) {
    ok = false;
    why = errno;
  }
  // A write that failed long ago has left no reason behind.
  errno = why != 0 ? why : EIO;
  return ok;
}

}  // namespace textui
