// The colours and frames of the C++ interface's widgets, one record for all of them; the
// defaults are the reference programs' (menudemo's menus and bar, its help boxes, windemo's
// windows and confirmation). Attributes are the PC's: foreground bits 0-3, background 4-6.
#pragma once

#include <cstdint>

#include <textui/console/screen_primitives.h>

namespace textui::ui {

struct Theme {
  // Popup menus and the bar's pull-downs.
  std::uint8_t menu_title = 0x3E;     // yellow on cyan
  std::uint8_t menu_frame = 0x31;     // blue on cyan
  std::uint8_t menu_item = 0x5F;      // white on magenta
  std::uint8_t menu_current = 0x1F;   // white on blue
  std::uint8_t menu_disabled = 0x57;  // light grey on magenta
  std::uint8_t menu_hot = 0x5C;       // light red on magenta
  std::uint8_t menu_border = FRAME_DOUBLE;
  // The menu bar.
  std::uint8_t bar = 0x1F;           // white on blue
  std::uint8_t bar_title = 0x1E;     // yellow on blue
  std::uint8_t bar_selected = 0x4E;  // yellow on red
  std::uint8_t bar_hot = 0x1A;       // light green on blue
  // Message boxes and line input.
  std::uint8_t box_title = 0x71;  // blue on light grey
  std::uint8_t box_frame = 0x79;  // light blue on light grey
  std::uint8_t box_text = 0x71;   // blue on light grey
  std::uint8_t box_input = 0x1F;  // white on blue
  std::uint8_t box_border = FRAME_SINGLE;
  // The confirmation box.
  std::uint8_t confirm_frame = 0x74;  // red on light grey
  std::uint8_t confirm_text = 0x70;   // black on light grey
  // Text windows.
  std::uint8_t window_frame = 0x1E;  // yellow on blue
  std::uint8_t window_text = 0x1F;   // white on blue
  std::uint8_t window_title = 0x13;  // cyan on blue
  std::uint8_t window_border = FRAME_DOUBLE;
  // Forms built in code: the frame and labels, its title, the fields.
  std::uint8_t form = 0x30;        // black on cyan
  std::uint8_t form_title = 0x3E;  // yellow on cyan
  std::uint8_t field = 0x1E;       // yellow on blue
  std::uint8_t form_border = FRAME_DOUBLE;
};

}  // namespace textui::ui
