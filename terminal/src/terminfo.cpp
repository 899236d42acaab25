// terminfo through ncursesw's low level: setupterm, tigetstr, tiparm.
#include "terminfo.h"

#include "screen_writer.h"

// ncurses last: its macros and global names stay out of everything above.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace textui {

bool terminfo_setup(const char* name, int fd) {
  int err = 0;
  // With an error pointer setupterm reports instead of printing and exiting.
  if (::setupterm(name, fd, &err) != OK) {
    if (cur_term != nullptr) ::del_curterm(cur_term);
    return false;
  }
  return true;
}

void terminfo_release() {
  if (cur_term != nullptr) ::del_curterm(cur_term);
}

std::string terminfo_str(const char* cap) {
  char* s = ::tigetstr(cap);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return writer_strip_padding(s);
}

int terminfo_num(const char* cap) {
  const int n = ::tigetnum(cap);
  return n >= 0 ? n : -1;
}

bool terminfo_flag(const char* cap) { return ::tigetflag(cap) > 0; }

std::string terminfo_format(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  const char* s = ::tiparm(cap.c_str(), p1, p2);
  return s != nullptr ? writer_strip_padding(s) : std::string();
}

}  // namespace textui
