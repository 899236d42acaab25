/*
 * Shows a framed list of items, lets the user move a highlight over the enabled ones, and returns
 * the choice or the reason the menu ended. menu_init measures and fills the menu, menu_show draws
 * it and saves what it covers, menu_run turns the commands of menu_read_command into moves or a
 * result, and menu_hide restores the screen. A menu counts as shown while x or y is not 0, and
 * menu_run needs that. Items are numbered from 1, and bit item - 1 of enabled holds each one's
 * state.
 */
#include <textui/menus/popup_menu.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>

#include <cstring>

#include "menus_internal.h"

namespace textui {

using menus_detail::displayed_text;
using menus_detail::hot_letter_matches;
using menus_detail::hot_mark_position;
using menus_detail::last_fkey;

namespace {

// menu_init stores the number of items only as the height, with two rows for the frame, so
// changing height changes the count.
int item_count(const PopupMenu* menu) { return menu->height - 2; }

bool too_many_items(const PopupMenu* menu) { return item_count(menu) > MENU_MAX_ITEMS; }

bool is_shown(const PopupMenu* menu) { return menu->x != 0 || menu->y != 0; }

// Every test of an item's state goes through here, so no bit outside the mask is touched.
bool item_enabled(const PopupMenu* menu, int item) {
  if (item < 1 || item > MENU_MAX_ITEMS) return false;
  return (menu->enabled >> (item - 1)) & 1u;
}

// The low (number of items) bits: the items that exist.
std::uint32_t items_mask(const PopupMenu* menu) {
  int n = item_count(menu);
  // Without this early return, no items would shift by the whole MENU_MAX_ITEMS, which C++ leaves
  // undefined if that is the width of the type. Three items give binary 111.
  if (n <= 0) return 0;
  if (n > MENU_MAX_ITEMS) n = MENU_MAX_ITEMS;
  return MENU_ENABLED_ALL >> (MENU_MAX_ITEMS - n);
}

// The mask matters because menu_init also sets the bits of items that do not exist. Counting those
// would let the search loops here run forever when every real item is disabled.
bool has_enabled_item(const PopupMenu* menu) { return (menu->enabled & items_mask(menu)) != 0; }

// Both wrap within 1 to n: with 5 items next_of turns 5 into 1, and prev_of turns 1 into (1 + 5 -
// 2) % 5 + 1 = 5.
int next_of(int item, int n) { return item % n + 1; }
int prev_of(int item, int n) { return (item + n - 2) % n + 1; }

void set_current(PopupMenu* menu, int item) {
  menu_draw_item(menu->x, menu->y, menu, menu->current, 0);
  menu->current = static_cast<std::uint8_t>(item);
  menu_draw_item(menu->x, menu->y, menu, menu->current, 1);
}

// Moves the highlight by step (next_of or prev_of) until it is on an enabled item.
void step_to_enabled(PopupMenu* menu, int (*step)(int, int)) {
  // This test is what ends the loop below: with one enabled item the search comes back round to
  // it, with none it would not stop.
  if (!has_enabled_item(menu)) return;
  const int n = item_count(menu);
  menu_draw_item(menu->x, menu->y, menu, menu->current, 0);
  int item = menu->current;
  if (item < 1 || item > n) item = 1;
  do {
    item = step(item, n);
  } while (!item_enabled(menu, item));
  menu->current = static_cast<std::uint8_t>(item);
  menu_draw_item(menu->x, menu->y, menu, menu->current, 1);
}

// The item under the last click, or 0 for a click outside the interior.
int hit_item(const PopupMenu* menu) {
  std::int16_t col = 0, row = 0;
  mouse_last_position(&col, &row);
  // The mouse counts from 0 and the menu from 1. With y = 2 and 3 items, the items stand on screen
  // rows 3 to 5, mouse rows 2 to 4, and mouse row 3 gives item 3 - 2 + 1 = 2.
  if (col < menu->x || col > menu->x + menu->width - 3) return 0;
  if (row < menu->y || row > menu->y + menu->height - 3) return 0;
  return row - menu->y + 1;
}

// Screen readers follow the terminal cursor: point it at the highlighted item's first
// character while the menu waits with the cursor hidden.
void focus_current(const PopupMenu* menu) {
  const int item = menu->current >= 1 && menu->current <= item_count(menu) ? menu->current : 1;
  platform_set_focus(menu->x + 2, menu->y + item);
}

}  // namespace

std::int16_t menu_init(PopupMenu* menu, const char* title, std::uint8_t title_attr,
                       std::uint8_t frame_attr, std::uint8_t item_attr, std::uint8_t current_attr,
                       std::uint8_t disabled_attr, std::uint8_t options, std::uint8_t border,
                       const char* const* items, std::uint8_t hot_attr) {
  int width = static_cast<int>(title ? std::strlen(title) : 0) + 4;
  if (title != nullptr) code_page_note_text("menu_init", title);
  int count = 0;
  for (; items && items[count]; ++count) {
    code_page_note_text("menu_init", items[count]);
    int len = static_cast<int>(std::strlen(displayed_text(items[count], hot_attr)));
    if (len > width) width = len;
  }
  // These 4 columns cover the frame and a blank on each side. A 4-character title asks for 8 and
  // an item of 10 for 10, so the menu is 14 wide.
  width += 4;
  menu->x = 0;
  menu->y = 0;
  menu->height = static_cast<std::int16_t>(count + 2);
  menu->width = static_cast<std::int16_t>(width);
  menu->title = title;
  menu->title_attr = title_attr;
  menu->frame_attr = frame_attr;
  menu->item_attr = item_attr;
  menu->current_attr = current_attr;
  menu->disabled_attr = disabled_attr;
  menu->options = options;
  menu->border = border;
  menu->current = 1;
  menu->help = nullptr;
  menu->items = items;
  menu->saved = nullptr;
  menu->hot_attr = hot_attr;
  menu->enabled = MENU_ENABLED_ALL;

  const ScreenState st = screen_state();
  if (width > st.screen_width || count < 2 || count + 2 > st.screen_height ||
      count > MENU_MAX_ITEMS)
    return 1;
  if (border != FRAME_SINGLE && border != FRAME_DOUBLE && border != FRAME_BLANK) return 1;
  return 0;
}

std::int16_t menu_show(PopupMenu* menu, std::int16_t x, std::int16_t y) {
  const ScreenState st = screen_state();
  if (too_many_items(menu) || menu->width < 1 || menu->height < 1) return 1;
  const int right = x + menu->width - 1;
  const int bottom = y + menu->height - 1;
  if (x < 1 || y < 1 || right > st.screen_width || bottom > st.screen_height) return 1;
  // The saved cells belong to the place it is shown at; drawing elsewhere would make the hide
  // put them back in the wrong place and leave a stale menu behind.
  if (is_shown(menu) && (x != menu->x || y != menu->y)) return 1;
  if (!is_shown(menu)) {
    SavedCells saved{x, y, menu->width, menu->height, nullptr};
    if (!saved_cells_save(&saved)) return 1;
    menu->saved = saved.cells;
  }
  draw_frame(x, y, menu->width, menu->height, menu->frame_attr, menu->title_attr, menu->border,
             menu->title);
  const int n = item_count(menu);
  for (int item = 1; item <= n; ++item) menu_draw_item(x, y, menu, item, 0);
  if (has_enabled_item(menu)) {
    if (menu->current < 1 || menu->current > n) menu->current = 1;
    // Moves the highlight off a disabled item; ends because an enabled one is known to exist.
    while (!item_enabled(menu, menu->current))
      menu->current = static_cast<std::uint8_t>(next_of(menu->current, n));
    menu_draw_item(x, y, menu, menu->current, 1);
  }
  // Stored only now, so a failed save leaves the menu hidden. This is also why the items above are
  // drawn with the x and y passed in.
  menu->x = x;
  menu->y = y;
  screen_set_attr(st.attr);
  screen_gotoxy(st.cursor_x, st.cursor_y);
  return 0;
}

std::int16_t menu_hide(PopupMenu* menu) {
  if (!is_shown(menu)) return 1;
  SavedCells saved{menu->x, menu->y, menu->width, menu->height, menu->saved};
  saved_cells_restore(&saved);
  saved_cells_release(&saved);
  menu->saved = saved.cells;
  // Marks the menu hidden, so it may next be shown at another place.
  menu->x = 0;
  menu->y = 0;
  return 0;
}

void menu_draw_item(std::int16_t x, std::int16_t y, const PopupMenu* menu, std::int16_t item,
                    std::int16_t highlighted) {
  if (item < 1 || item > item_count(menu)) return;
  const char* text = displayed_text(menu->items[item - 1], menu->hot_attr);
  int len = menu->width - 2;
  if (len > MENU_LINE_MAX) len = MENU_LINE_MAX;
  if (len < 1) return;
  char line[MENU_LINE_MAX + 1];
  // The line is padded to the whole interior, so the highlight spans it and older text is covered;
  // text starts after one blank and is cut at the edge.
  std::memset(line, ' ', static_cast<std::size_t>(len));
  line[len] = '\0';
  const std::size_t text_len = std::strlen(text);
  const std::size_t room = static_cast<std::size_t>(len - 1);
  std::memcpy(line + 1, text, text_len < room ? text_len : room);

  const bool enabled = item_enabled(menu, item);
  // This attribute stays set on return; menu_show and menu_run put back the one they found.
  screen_set_attr(highlighted ? menu->current_attr
                              : (enabled ? menu->item_attr : menu->disabled_attr));
  put_text_at(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + item), line);

  if (highlighted || !enabled) return;
  const int k = hot_mark_position(menu->items[item - 1], menu->hot_attr);
  if (k < 0 || 1 + k >= len) return;
  const char mark[2] = {text[k], '\0'};
  const std::uint8_t attr = screen_attr();
  screen_set_attr(menu->hot_attr);
  put_text_at(static_cast<std::int16_t>(x + 2 + k), static_cast<std::int16_t>(y + item), mark);
  screen_set_attr(attr);
}

std::uint16_t menu_read_command(PopupMenu* menu) {
  for (;;) {
    const KeyCode ev = get_event(1);
    // Cleared for every event, so only a function key that ends the menu leaves a number for
    // menu_last_fkey.
    last_fkey = 0;
    const std::uint8_t ch = key_char(ev);
    const std::uint8_t scan = key_scan(ev);
    if (ch != 0) {
      if (ch == CH_CTRL_C && (menu->options & MENU_END_CTRL_C)) return MENU_END_CTRL_C;
      if (ch == CH_ENTER) return MENU_CMD_CHOOSE;
      if (ch == CH_ESC && (menu->options & MENU_END_ESC)) return MENU_END_ESC;
      if (menu->hot_attr != 0) {
        const int n = item_count(menu);
        for (int item = 1; item <= n; ++item) {
          if (!hot_letter_matches(menu->items[item - 1], ch)) continue;
          // Only the first item with the letter counts, enabled or not.
          if (!item_enabled(menu, item)) break;
          if (is_shown(menu)) {
            set_current(menu, item);
          } else {
            menu->current = static_cast<std::uint8_t>(item);
          }
          return MENU_CMD_CHOOSE;
        }
      }
      continue;
    }
    if (scan == SCAN_F1) {
      if (menu->help) {
        menu->help(menu->current);
        set_cursor_shape(CURSOR_HIDDEN);
      } else {
        beep();
      }
      continue;
    }
    if (scan >= SCAN_F2 && scan <= max_fkey_scan()) {
      if (menu->options & MENU_END_FKEY) {
        // F2 has scan code 0x3C, which gives 2.
        last_fkey = static_cast<std::int16_t>(scan - 0x3A);
        return MENU_END_FKEY;
      }
      continue;
    }
    if (scan == SCAN_PGUP && (menu->options & MENU_END_PGUP)) return MENU_END_PGUP;
    if (scan == SCAN_PGDN && (menu->options & MENU_END_PGDN)) return MENU_END_PGDN;
    if (scan == SCAN_UP) return MENU_CMD_UP;
    if (scan == SCAN_DOWN) return MENU_CMD_DOWN;
    if (scan == SCAN_LEFT && (menu->options & MENU_END_LEFT)) return MENU_END_LEFT;
    if (scan == SCAN_RIGHT && (menu->options & MENU_END_RIGHT)) return MENU_END_RIGHT;
    if (ev == KEY_MOUSE_LEFT || ev == KEY_MOUSE_RIGHT) return ev;
  }
}

void menu_next_item(PopupMenu* menu) { step_to_enabled(menu, next_of); }

void menu_prev_item(PopupMenu* menu) { step_to_enabled(menu, prev_of); }

// Returns the item number for a choice, a negative value for another end, and 0 for a menu that is
// not shown or has too many items. The menu stays on the screen; hiding it is up to the caller.
std::int16_t menu_run(PopupMenu* menu) {
  if (!is_shown(menu) || too_many_items(menu)) return 0;
  int focus_x = 0, focus_y = 0;
  platform_focus(&focus_x, &focus_y);
  if (!has_enabled_item(menu)) {
    set_cursor_shape(CURSOR_HIDDEN);
    std::uint16_t cmd;
    for (;;) {
      focus_current(menu);
      cmd = menu_read_command(menu);
      if (cmd == MENU_CMD_CHOOSE || cmd == MENU_CMD_UP || cmd == MENU_CMD_DOWN) continue;
      // With nothing to choose, a click counts as Esc, so the menu can be left even if its options
      // allow no key to end it.
      if (cmd == KEY_MOUSE_LEFT || cmd == KEY_MOUSE_RIGHT) cmd = MENU_END_ESC;
      break;
    }
    platform_set_focus(focus_x, focus_y);
    set_cursor_shape(CURSOR_NORMAL);
    return static_cast<std::int16_t>(-cmd);
  }
  const std::uint8_t attr = screen_attr();
  set_cursor_shape(CURSOR_HIDDEN);
  std::int16_t result = 0;
  for (bool done = false; !done;) {
    focus_current(menu);
    const std::uint16_t cmd = menu_read_command(menu);
    switch (cmd) {
      case MENU_CMD_CHOOSE:
        // menu_show has put the highlight on an enabled item, so this needs no test, unlike a
        // click.
        result = menu->current;
        done = true;
        break;
      case MENU_CMD_DOWN: menu_next_item(menu); break;
      case MENU_CMD_UP: menu_prev_item(menu); break;
      case KEY_MOUSE_RIGHT:
        result = -1;
        done = true;
        break;
      case KEY_MOUSE_LEFT: {
        const int item = hit_item(menu);
        if (item >= 1 && item_enabled(menu, item)) {
          set_current(menu, item);
          result = static_cast<std::int16_t>(item);
          done = true;
        }
        break;
      }
      default:
        result = static_cast<std::int16_t>(-cmd);
        done = true;
        break;
    }
  }
  platform_set_focus(focus_x, focus_y);
  screen_set_attr(attr);
  set_cursor_shape(CURSOR_NORMAL);
  return result;
}

std::int16_t menu_enable_item(PopupMenu* menu, std::int16_t item, std::int16_t enable) {
  if (too_many_items(menu) || item < 1 || item > item_count(menu)) return 1;
  const std::uint32_t bit = 1u << (item - 1);
  if (enable) {
    menu->enabled |= bit;
  } else {
    menu->enabled &= ~bit;
  }
  // Showing it again at the same place redraws without saving, and moves the highlight if its item
  // was just disabled.
  if (is_shown(menu)) menu_show(menu, menu->x, menu->y);
  return 0;
}

std::int16_t menu_set_help(PopupMenu* menu, HelpCallback callback) {
  menu->help = callback;
  return 0;
}

std::int16_t menu_last_fkey() { return last_fkey; }

}  // namespace textui
