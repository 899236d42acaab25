// Screen pictures joined into one text each, so a failing comparison prints both pictures,
// and the cursor shapes a test set as one text.
#pragma once

#include <textui/platform/headless.h>

#include <string>
#include <vector>

namespace textui {

inline std::string join_rows(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

// text_picture, attr_picture: the whole screen as text rows and as attribute rows.
inline std::string text_picture() { return join_rows(screen_text_rows()); }
inline std::string attr_picture() { return join_rows(screen_attr_rows()); }

// repeat: s written n times (box-drawing runs in expected pictures).
inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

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
