// A failed newterm leaves its half-made screen allocated inside ncurses; setupterm with an
// error pointer fails cleanly, and del_curterm releases what a successful one made.
#include "terminfo_probe.h"

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace textui {

TermKnown terminfo_probe(const char* name, int fd) {
  int err = 0;
  TERMINAL* before = set_curterm(nullptr);
  TermKnown known = TermKnown::unknown;
  if (setupterm(name, fd, &err) == OK) {
    const char* cup = tigetstr("cup");
    known = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0'
                ? TermKnown::usable
                : TermKnown::blind;
    del_curterm(cur_term);
  }
  set_curterm(before);
  return known;
}

}  // namespace textui
