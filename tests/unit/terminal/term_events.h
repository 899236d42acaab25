// Terminal events as readable words for test output: key names, "paste:'a'", "left@3,4",
// "wheel:Down", "mode:2026=2", "keyboard:0", "attributes".
#pragma once

#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/terminal/decoder.h>

#include <string>
#include <vector>

namespace textui {

// Joins the events in input order with single spaces, so an empty vector gives an empty string and
// a test can compare a whole sequence at once.
inline std::string describe(const std::vector<TermEvent>& evs) {
  std::string s;
  for (const TermEvent& e : evs) {
    if (!s.empty()) s += ' ';
    switch (e.kind) {
      case TermEventKind::key: s += key_name(e.key); break;
      case TermEventKind::paste: s += "paste:" + key_name(e.key); break;
      case TermEventKind::wheel: s += "wheel:" + key_name(e.key); break;
      case TermEventKind::mode:
        // A mode event carries its number in button and its value in col: button 2026 with col 2
        // reads "mode:2026=2".
        s += "mode:" + std::to_string(e.button) + "=" + std::to_string(e.col);
        break;
      case TermEventKind::keyboard: s += "keyboard:" + std::to_string(e.col); break;
      case TermEventKind::attributes: s += "attributes"; break;
      case TermEventKind::release:
        // Column comes before row, and a button other than the left one reads as "right@".
        s += (e.button == MOUSE_BUTTON_LEFT ? "left@" : "right@") + std::to_string(e.col) + "," +
             std::to_string(e.row);
        break;
    }
  }
  return s;
}

}  // namespace textui
