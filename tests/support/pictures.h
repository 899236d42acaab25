// Screen pictures for tests: text and attribute rows compared together so a mismatch prints
// both sides (as a Picture, or as one joined text each), a patterned screen that shows a
// restore missing or shifting a cell, a headless device that keeps a picture at every wait (to
// look at a widget while it waits), and the cursor shapes a test set as one text.
#pragma once

#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/platform/platform.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "testing.h"

namespace textui {

struct Picture {
  std::vector<std::string> text;
  std::vector<std::string> attrs;
  bool operator==(const Picture&) const = default;
};

inline void PrintTo(const Picture& p, std::ostream* os) {
  *os << "\ntext:\n";
  for (const auto& row : p.text) *os << "  |" << row << "|\n";
  *os << "attributes:\n";
  for (const auto& row : p.attrs) *os << "  |" << row << "|\n";
}

// picture: the rectangle (absolute, 1-based; 0 = to the edge) as text and attribute rows.
inline Picture picture(int x = 1, int y = 1, int w = 0, int h = 0) {
  return Picture{screen_text_rows(x, y, w, h), screen_attr_rows(x, y, w, h)};
}

// rep: s repeated n times (for building expected rows).
inline std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// hex: an attribute as screen_attr_rows prints it, n times.
inline std::string hex(std::uint8_t attr, int n = 1) {
  static const char* digits = "0123456789ABCDEF";
  std::string one{digits[attr >> 4], digits[attr & 15]};
  return rep(one, n);
}

// A headless device that keeps a picture of the screen (or of the region set) at every wait.
class SnapshotDevice : public HeadlessDevice {
 public:
  using HeadlessDevice::HeadlessDevice;
  void wait() override {
    if (on_wait) on_wait();
    snapshots.push_back(picture(snap_x, snap_y, snap_w, snap_h));
    HeadlessDevice::wait();
  }
  void snap_region(int x, int y, int w, int h) {
    snap_x = x;
    snap_y = y;
    snap_w = w;
    snap_h = h;
  }
  std::vector<Picture> snapshots;
  std::function<void()> on_wait;  // runs first at each wait, to look at the screen then
  int snap_x = 1, snap_y = 1, snap_w = 0, snap_h = 0;  // the rectangle each snapshot takes
};

// fill_pattern: every cell a different character and attribute, so a restore that misses or
// shifts a cell shows.
inline void fill_pattern() {
  const int w = screen_width();
  std::vector<Cell> row(static_cast<std::size_t>(w));
  for (int y = 1; y <= screen_height(); ++y) {
    for (int x = 1; x <= w; ++x)
      row[static_cast<std::size_t>(x - 1)] =
          Cell{static_cast<std::uint8_t>('a' + (x + 3 * y) % 26),
               static_cast<std::uint8_t>(1 + (5 * x + 7 * y) % 0x7E)};
    screen_put_rect(1, y, w, y, row.data());
  }
}

// start: program state as at start and a snapshot device of cfg with a patterned screen.
inline SnapshotDevice& start(const HeadlessConfig& cfg = {}) {
  static std::unique_ptr<SnapshotDevice> current;
  testing_reset_program_state(cfg);
  auto next = std::make_unique<SnapshotDevice>(cfg);
  platform_install(next.get());
  current = std::move(next);
  fill_pattern();
  return *current;
}

// The console state a widget must leave as it found it.
struct ConsoleState {
  ScreenState s;
  bool operator==(const ConsoleState& o) const {
    return s.win_left == o.s.win_left && s.win_top == o.s.win_top && s.win_right == o.s.win_right &&
           s.win_bottom == o.s.win_bottom && s.attr == o.s.attr && s.cursor_x == o.s.cursor_x &&
           s.cursor_y == o.s.cursor_y;
  }
};

inline void PrintTo(const ConsoleState& c, std::ostream* os) {
  *os << "window " << c.s.win_left << "," << c.s.win_top << "-" << c.s.win_right << ","
      << c.s.win_bottom << " attr " << hex(c.s.attr) << " cursor " << c.s.cursor_x << ","
      << c.s.cursor_y;
}

inline ConsoleState console_state() { return ConsoleState{screen_state()}; }

// join_rows: the rows as one text, a line each.
inline std::string join_rows(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

// text_picture, attr_picture: the whole screen as text rows and as attribute rows.
inline std::string text_picture() { return join_rows(screen_text_rows()); }
inline std::string attr_picture() { return join_rows(screen_attr_rows()); }

// shape_log: start/end of every cursor shape set, in order ("6/7 4/7").
inline std::string shape_log(const std::vector<HeadlessCursorShape>& shapes) {
  std::string out;
  for (const HeadlessCursorShape& s : shapes) {
    // Appended piece by piece: "literal" + std::string trips g++ 12's -O3 -Wrestrict.
    if (!out.empty()) out += ' ';
    out += std::to_string(s.start);
    out += '/';
    out += std::to_string(s.end);
  }
  return out;
}

}  // namespace textui
