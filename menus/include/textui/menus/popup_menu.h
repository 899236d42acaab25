// Popup menu: a framed, titled box of items drawn over the screen at an absolute position,
// with hot-key letters, disabled items and option bits that choose which keys end it. The
// active window must be the whole screen while a menu is used.
#pragma once

#include <textui/console.h>

#include <cstdint>

namespace textui {

// Help callback of menus and bars: called with the 1-based item or title number; it returns
// nothing (its result would not be used).
using HelpCallback = void (*)(std::int16_t number);

// Option bits (which keys end the menu), command codes of menu_read_command, and, negated,
// results of menu_run. Bit 0x80 has no meaning.
inline constexpr std::uint8_t MENU_END_ESC = 0x01;
inline constexpr std::uint8_t MENU_END_PGUP = 0x02;
inline constexpr std::uint8_t MENU_END_PGDN = 0x04;
inline constexpr std::uint8_t MENU_END_LEFT = 0x08;
inline constexpr std::uint8_t MENU_END_RIGHT = 0x10;
inline constexpr std::uint8_t MENU_END_FKEY = 0x20;  // F2 to F10, to F12 when enhanced
inline constexpr std::uint8_t MENU_END_CTRL_C = 0x40;
// Commands used only between menu_read_command and menu_run; KEY_MOUSE_LEFT and
// KEY_MOUSE_RIGHT pass through as codes of their own.
inline constexpr std::uint16_t MENU_CMD_CHOOSE = 0x00;
inline constexpr std::uint16_t MENU_CMD_UP = 0x80;
inline constexpr std::uint16_t MENU_CMD_DOWN = 0x81;
// Enable mask after menu_init: items 1 to 31.
inline constexpr std::uint32_t MENU_ENABLED_ALL = 0x7FFFFFFF;
// Most items a menu may have: the enable mask has a bit for items 1 to 31 only. menu_init
// refuses more (result 1, record still filled), and menu_show, menu_run (result 0) and
// menu_enable_item refuse such a menu, so no bit past the mask is ever read or written.
inline constexpr int MENU_MAX_ITEMS = 31;
// Longest item line (the widest text screen); menu_draw_item builds lines in such a buffer.
inline constexpr int MENU_LINE_MAX = 132;

struct PopupMenu {
  std::int16_t x;       // frame's left column while shown, 0 while not shown
  std::int16_t y;       // frame's top row while shown, 0 while not shown
  std::int16_t height;  // items + 2
  std::int16_t width;   // frame included, computed by menu_init
  const char* title;
  std::uint8_t title_attr;
  std::uint8_t frame_attr;
  std::uint8_t item_attr;
  std::uint8_t current_attr;
  std::uint8_t disabled_attr;
  std::uint8_t options;  // MENU_END_* bits
  std::uint8_t border;   // FRAME_SINGLE, FRAME_DOUBLE or FRAME_BLANK
  std::uint8_t current;  // highlighted item, from 1
  HelpCallback help;
  const char* const* items;  // ended by a null pointer; the caller's
  Cell* saved;               // cells under the shown menu, width x height, row by row
  std::uint8_t hot_attr;     // 0: items carry no hot-key letter
  std::uint32_t enabled;     // bit i - 1: item i enabled
};

// menu_init: fills every field (not shown, item 1 current, all enabled, no help); 1 when the
// menu is wider or taller than the screen, has fewer than 2 or more than MENU_MAX_ITEMS items
// or a border other than 1 to 3 (the record is filled all the same), else 0.
std::int16_t menu_init(PopupMenu* menu, const char* title, std::uint8_t title_attr,
                       std::uint8_t frame_attr, std::uint8_t item_attr, std::uint8_t current_attr,
                       std::uint8_t disabled_attr, std::uint8_t options, std::uint8_t border,
                       const char* const* items, std::uint8_t hot_attr);
// menu_show: saves the cells under the menu (first show only) and draws it with its top-left
// corner at absolute (x, y); a shown menu is only redrawn in place. 1, changing nothing, when
// it would not lie wholly on the screen, is shown at another place (hide it to move it), the
// cells cannot be saved or it has too many items; else 0.
std::int16_t menu_show(PopupMenu* menu, std::int16_t x, std::int16_t y);
// menu_hide: puts the saved cells back and releases them; 1 for a menu not shown, else 0.
std::int16_t menu_hide(PopupMenu* menu);
// menu_run: lets the user choose from a shown menu; the item chosen (from 1), 0 for a menu not
// shown (nothing read), or the negated option bit of the key that ended it (-1 also for a
// right click, and for any click when no item is enabled). The menu stays shown.
std::int16_t menu_run(PopupMenu* menu);
// menu_enable_item: enables (enable != 0) or disables item (from 1), redrawing a shown menu;
// 1 for an item outside 1 to the number of items, else 0.
std::int16_t menu_enable_item(PopupMenu* menu, std::int16_t item, std::int16_t enable);
// menu_set_help: installs the help callback (null removes it); 0.
std::int16_t menu_set_help(PopupMenu* menu, HelpCallback callback);
// menu_last_fkey: the function key (2 to 12) that ended the last menu; 0 when the last event
// any menu read did not end it as a function key.
std::int16_t menu_last_fkey();

// menu_draw_item: draws one item (from 1; others are ignored) of a menu whose frame starts at
// (x, y), highlighted when highlighted != 0; leaves the item's colour as the text attribute.
void menu_draw_item(std::int16_t x, std::int16_t y, const PopupMenu* menu, std::int16_t item,
                    std::int16_t highlighted);
// menu_read_command: reads events until one yields a command: MENU_CMD_*, an option bit, or
// KEY_MOUSE_LEFT / KEY_MOUSE_RIGHT. F1 calls the help callback (or beeps) and reads on.
std::uint16_t menu_read_command(PopupMenu* menu);
// menu_next_item, menu_prev_item: move the highlight to the next or previous enabled item,
// wrapping; a menu without an enabled item is left alone.
void menu_next_item(PopupMenu* menu);
void menu_prev_item(PopupMenu* menu);

}  // namespace textui
