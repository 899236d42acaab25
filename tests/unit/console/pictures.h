// Screen pictures joined into one text each, so a failing comparison prints both pictures.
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

}  // namespace textui
