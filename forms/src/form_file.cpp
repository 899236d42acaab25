#include "form_file.h"

#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <textui/forms/loader.h>
#include <textui/platform/ascii.h>
#include <textui/platform/files.h>

namespace textui::form_file {
namespace {

// The first candidate that exists but cannot be used, so a search that finds nothing says
// why rather than "not found".
struct Unusable {
  std::string path;
  int error = 0;
};

// Only a regular file counts as found: a directory or a device of that name is no form.
std::FILE* open_regular(const std::string& path, Unusable* why) {
  int error = 0;
  std::FILE* f = file_open_regular(path.c_str(), &error);
  if (f == nullptr && error != ENOENT && error != ENOTDIR && why->error == 0) *why = {path, error};
  return f;
}

// The file in dir ("" for the current directory): the exact name or, with any_case, else
// the first name in byte order that differs from it only in letter case.
std::FILE* open_in(const std::string& dir, const std::string& file, bool any_case, Unusable* why) {
  if (dir.size() + file.size() > static_cast<std::size_t>(FORM_PATH_MAX)) return nullptr;
  if (std::FILE* f = open_regular(dir + file, why)) return f;
  if (!any_case) return nullptr;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return nullptr;
  std::string best;
  while (dirent* e = readdir(d)) {
    if (ascii_same_ignoring_case(e->d_name, file) && (best.empty() || best > e->d_name)) {
      best = e->d_name;
    }
  }
  closedir(d);
  return best.empty() || best == file ? nullptr : open_regular(dir + best, why);
}

// The search after the name's own path: FORMS, the current directory, PATH.
std::FILE* search(const std::string& file, bool any_case, Unusable* why) {
  if (const char* forms = std::getenv("FORMS")) {
    std::string fdir = forms;
    if (fdir.empty() || fdir.back() != '/') fdir += '/';
    if (std::FILE* f = open_in(fdir, file, any_case, why)) return f;
  }
  if (std::FILE* f = open_in("", file, any_case, why)) return f;
  const char* path_list = std::getenv("PATH");
  if (path_list == nullptr) return nullptr;
  const std::string list = path_list;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    if (!entry.empty() && entry.back() != '/') entry += '/';
    if (std::FILE* f = open_in(entry, file, any_case, why)) return f;
    start = end + 1;
  }
  return nullptr;
}

}  // namespace

OpenResult open(const char* name, char* path, std::FILE** out, int* error) {
  *out = nullptr;
  *error = 0;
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

  Unusable why;
  // The exact name everywhere first: a directory is read for another letter case only when
  // no place has the name itself.
  for (bool any_case : {false, true}) {
    *out = open_in(dir, file, any_case, &why);
    if (*out == nullptr && dir.empty()) *out = search(file, any_case, &why);
    if (*out != nullptr) break;
  }
  if (*out != nullptr) return OpenResult::opened;
  if (why.error == 0) return OpenResult::not_found;
  // The file that could not be used is the one to name.
  std::memcpy(path, why.path.c_str(), why.path.size() + 1);
  *error = why.error;
  return OpenResult::unusable;
}

}  // namespace textui::form_file
