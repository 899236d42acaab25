#include "form_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <textui/forms/loader.h>
#include <textui/platform/ascii.h>

namespace textui::form_file {
namespace {

// Only a regular file counts as found: a directory or a device of that name is no form.
std::FILE* open_regular(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return f;
}

// The file in dir ("" for the current directory): the exact name, else the first name in
// byte order that differs from it only in letter case.
std::FILE* open_in(const std::string& dir, const std::string& file) {
  if (dir.size() + file.size() > static_cast<std::size_t>(FORM_PATH_MAX)) return nullptr;
  if (std::FILE* f = open_regular(dir + file)) return f;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return nullptr;
  std::string best;
  while (dirent* e = readdir(d)) {
    if (ascii_same_ignoring_case(e->d_name, file) && (best.empty() || best > e->d_name)) {
      best = e->d_name;
    }
  }
  closedir(d);
  return best.empty() ? nullptr : open_regular(dir + best);
}

}  // namespace

OpenResult open(const char* name, char* path, std::FILE** out) {
  *out = nullptr;
  path[0] = '\0';
  const std::string given = name != nullptr ? name : "";
  const std::size_t slash = given.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : given.substr(0, slash + 1);
  const std::string base = given.substr(dir.size());
  const std::size_t dot = base.rfind('.');
  std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : base.substr(dot);
  if (stem.empty()) stem = FORM_DEFAULT_NAME;
  if (ext.empty()) ext = FORM_DEFAULT_EXT;
  const std::string file = stem + ext;
  if (dir.size() + file.size() > static_cast<std::size_t>(FORM_PATH_MAX)) {
    return OpenResult::too_long;
  }
  std::memcpy(path, (dir + file).c_str(), dir.size() + file.size() + 1);

  if ((*out = open_in(dir, file)) != nullptr) return OpenResult::opened;
  if (!dir.empty()) return OpenResult::not_found;
  if (const char* forms = std::getenv("FORMS")) {
    std::string fdir = forms;
    if (fdir.empty() || fdir.back() != '/') fdir += '/';
    if ((*out = open_in(fdir, file)) != nullptr) return OpenResult::opened;
  }
  if ((*out = open_in("", file)) != nullptr) return OpenResult::opened;
  if (const char* search = std::getenv("PATH")) {
    const std::string list = search;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string entry = list.substr(start, end - start);
      if (!entry.empty() && entry.back() != '/') entry += '/';
      if ((*out = open_in(entry, file)) != nullptr) return OpenResult::opened;
      start = end + 1;
    }
  }
  return OpenResult::not_found;
}

}  // namespace textui::form_file
