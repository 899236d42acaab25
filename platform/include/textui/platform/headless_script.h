// Headless scripts: the text format that drives a program on the headless device.
//
// One or more events a line, separated by blanks; the events of one line arrive together at
// the program's next wait (as keys typed ahead do), each line at a wait of its own:
//   Down  Enter  F1  Alt-M  Ctrl-End  Grey-Up  0x3B00   a key, by any name key_by_name knows
//   "text"              one key per character ("\"" and "\\" for a quote and a backslash;
//                       UTF-8 characters of code page 437 are typed as their byte)
//   click left 12,3     a release of the left (or right) button on column 12, row 3 (1-based)
//   wait                ends the line's group here: what follows waits for the next wait; a
//                       line of only "wait" lets the program reach one more wait without input
//   # comment           to the end of the line (outside quotes); blank lines are nothing
// An optional start screen, what the program finds on the screen when it starts:
//   screen 1E           the attribute of every cell, two hex digits
//   |row 1 text|        rows follow at once, the text between the first and last bar
//     2 |row 2|         (a row number before the bar is allowed, so rows of a dump fit);
//                       rows are blank-padded, and any rows not given are blank
// A message box discards keys typed before it shows: put the key it should get on a line of
// its own. A script is at most HEADLESS_SCRIPT_MAX_BYTES, a line at most HEADLESS_LINE_MAX_BYTES
// (its newline not counted); a larger one is refused at the line that passes the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <textui/platform/headless.h>

namespace textui {

inline constexpr std::size_t HEADLESS_SCRIPT_MAX_BYTES = std::size_t{16} << 20;
inline constexpr std::size_t HEADLESS_LINE_MAX_BYTES = std::size_t{64} << 10;

struct HeadlessScriptLimits {
  std::size_t bytes = HEADLESS_SCRIPT_MAX_BYTES;
  std::size_t line = HEADLESS_LINE_MAX_BYTES;
};

struct HeadlessScript {
  HeadlessGroups groups;            // one per wait, in order
  std::vector<std::string> screen;  // start screen rows (CP437 bytes)
  std::uint8_t screen_attr = 0x07;
  bool has_screen = false;
};

struct HeadlessScriptError {
  int line = 0;  // 1-based line of the fault
  std::string message;
};

// headless_script_parse: parses a script for a screen of width x height (clicks and start
// rows must fit it); false with the first faulty line and what is wrong with it.
bool headless_script_parse(std::string_view text, int width, int height, HeadlessScript* out,
                           HeadlessScriptError* err, const HeadlessScriptLimits& limits = {});
// headless_script_read: headless_script_parse on the script read from in line by line, no
// more of it held at once than a line; a read error refuses it at its line.
bool headless_script_read(std::FILE* in, int width, int height, HeadlessScript* out,
                          HeadlessScriptError* err, const HeadlessScriptLimits& limits = {});

}  // namespace textui
