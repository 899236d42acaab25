// Pull-down menu bar on the top screen line: titles spread evenly across the screen, a popup
// menu hanging under each (or nothing), hot-key letters and mouse picks. The bar stays drawn
// between bar_run calls, and a pull-down stays open after a choice from it.
#pragma once

#include <textui/console.h>
#include <textui/menus/popup_menu.h>

#include <cstdint>

namespace textui {

inline constexpr int BAR_MIN_TITLES = 2;
inline constexpr int BAR_MAX_TITLES = 20;
// Options every pull-down has while bar_run runs.
inline constexpr std::uint8_t BAR_PULLDOWN_OPTIONS = MENU_END_ESC | MENU_END_LEFT | MENU_END_RIGHT;
// Row of a pull-down's top frame line.
inline constexpr std::int16_t BAR_PULLDOWN_ROW = 2;
// The event bar_hotkey and bar_mouse leave when they selected a title.
inline constexpr KeyCode BAR_SELECTED = 13;

struct MenuBar {
  std::uint8_t bar_attr;       // blanks around and between the titles
  std::uint8_t title_attr;     // title not highlighted
  std::uint8_t selected_attr;  // highlighted title
  const char* const* titles;   // ended by a null pointer; the caller's
  PopupMenu* const* menus;     // one per title, not terminated; null: no pull-down
  HelpCallback help;
  std::uint8_t last_title;  // title of the last choice, from 1; 0 for none
  std::uint8_t ready;       // 1 after bar_init, 0 after bar_close
  Cell* saved_line;         // the top line before the first bar_run, one cell per column
  std::uint8_t hot_attr;    // 0: titles carry no hot-key letter
};

// bar_init: stores the arguments, no help, nothing saved, no last title, ready; 0.
std::int16_t bar_init(MenuBar* bar, std::uint8_t bar_attr, std::uint8_t title_attr,
                      std::uint8_t selected_attr, const char* const* titles, std::uint8_t hot_attr,
                      PopupMenu* const* menus);
// bar_set_help: installs the help callback (null removes it); 0.
std::int16_t bar_set_help(MenuBar* bar, HelpCallback callback);
// bar_run: runs the bar until a choice or Esc and writes the title (*menu_no) and the item
// (*option_no; 0 for a title without an open pull-down), or 0 and -1 after Esc; 0. 1, writing
// and drawing nothing, when the bar is not ready, the top line cannot be saved, it has fewer
// than 2 or more than 20 titles, or its displayed titles are longer than the screen is wide.
std::int16_t bar_run(MenuBar* bar, std::int16_t* menu_no, std::int16_t* option_no);
// bar_close: hides the pull-down of the last choice and puts the top line back; 1 when the
// bar is not ready, else 0. The bar needs another bar_init to be used again.
std::int16_t bar_close(MenuBar* bar);
// bar_close_pulldown: hides the pull-down of the last choice and leaves the bar drawn, so
// that the next bar_run starts on that title with nothing open; 1 when the bar is not ready
// or no pull-down is open, else 0.
std::int16_t bar_close_pulldown(MenuBar* bar);

// bar_draw_title: draws title index (from 0) at column of row 1 in the current attribute,
// marking its hot-key letter unless selected; the attribute is left as found.
void bar_draw_title(const MenuBar* bar, std::int16_t column, std::int16_t index,
                    std::int16_t selected);
// bar_hotkey: when the event's character is a title's hot-key letter (any case), moves the
// highlight from *index to that title and sets *event to BAR_SELECTED.
void bar_hotkey(const MenuBar* bar, const std::int16_t* title_col, std::int16_t* index,
                KeyCode* event);
// bar_mouse: a left click on a title of the top line moves the highlight to it and sets
// *event to BAR_SELECTED; a right click beeps. Only while mouse input is on.
void bar_mouse(const MenuBar* bar, const std::int16_t* title_col, std::int16_t* index,
               KeyCode* event);

}  // namespace textui
