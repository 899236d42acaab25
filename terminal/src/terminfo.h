// The terminal's description from the terminfo database (ncursesw's terminfo level only: no
// curses screen), behind names of textui's own so that no curses macro leaks out.
#pragma once

#include <string>

namespace textui {

// terminfo_setup: loads the description of terminal type name for the terminal on fd; false
// (nothing kept) when the database has none.
bool terminfo_setup(const char* name, int fd);
// terminfo_release: frees the loaded description.
void terminfo_release();
// terminfo_str: a string capability without its delays, "" where the terminal has none.
std::string terminfo_str(const char* cap);
// terminfo_num: a numeric capability, -1 where the terminal has none.
int terminfo_num(const char* cap);
// terminfo_flag: a boolean capability.
bool terminfo_flag(const char* cap);
// terminfo_format: a parameterised capability for two parameters, without its delays.
std::string terminfo_format(const std::string& cap, int p1, int p2);

}  // namespace textui
