// formc's output: the bytes go to the file named, through a temporary that no one can plant,
// renamed only over a regular file; a device or FIFO is written straight.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formc.h"

namespace textui::formc {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a symbolic link at path leads to, link by link (a link to nothing included: it
// names the file to create); path itself when it is no link.
bool follow_links(std::string* path, std::string* why) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = readlink(path->c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      *why = n < 0 ? std::strerror(errno) : "the link changed while it was read";
      return false;
    }
    const std::string to(target.data(), static_cast<std::size_t>(n));
    *path = to[0] == '/' ? to : directory_of(*path) + "/" + to;
  }
  *why = std::strerror(ELOOP);
  return false;
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes, std::string* why) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_straight(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string* why) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, bytes, why);
  if (close(fd) != 0 && ok) {
    *why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

// A new file in the target's directory, renamed over it once it is whole and on the disk.
// mode: the permissions the result gets.
bool write_replacing(const std::string& path, mode_t mode, const std::vector<std::uint8_t>& bytes,
                     std::string* why) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  std::string temp = directory_of(path) + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, bytes, why);
  if (ok && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool write_output(const char* name, const std::vector<std::uint8_t>& bytes, std::string* why) {
  std::string path = name;
  if (path.empty()) {
    *why = std::strerror(ENOENT);
    return false;
  }
  if (!follow_links(&path, why)) return false;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *why = std::strerror(errno);
      return false;
    }
    return write_replacing(path, new_file_mode(), bytes, why);
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return write_straight(path, bytes, why);
  if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                               : "neither a regular file nor a character device or FIFO";
    return false;
  }
  return write_replacing(path, st.st_mode & 07777, bytes, why);
}

}  // namespace textui::formc
