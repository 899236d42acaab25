// A popup menu with hot keys: Up, Down and Enter choose, and so does an item's letter; Esc
// ends it. The item chosen is shown in a message box and is the exit status (0 for Esc).
#include <textui/textui.h>
#include <textui/terminal/terminal.h>

#include <cstdint>

using namespace textui;

int main() {
  if (!terminal_start()) return 1;

  // [guide menu]
  // Each entry starts with its hot key, which is not shown but marked in the text.
  const char* const items[] = {"AApple", "BBanana", "CCherry", "DDate", nullptr};
  PopupMenu menu{};
  menu_init(&menu, "Fruit", make_attr(14, 1), make_attr(15, 1), make_attr(7, 1),
            make_attr(0, 7), make_attr(8, 1), MENU_END_ESC, FRAME_DOUBLE, items,
            make_attr(12, 1));
  menu_enable_item(&menu, 4, 0);  // Date is out of season: shown dimmed, not chosen
  menu_show(&menu, 30, 8);
  const std::int16_t chosen = menu_run(&menu);  // 1 to 4, or -MENU_END_ESC
  menu_hide(&menu);
  // [/guide]

  if (chosen < 1) return 0;
  MessageBox box{};
  msgbox_init(&box, "Chosen", make_attr(14, 2), make_attr(15, 2), make_attr(15, 2), FRAME_SINGLE);
  msgbox_printf(&box, "You chose %s.", items[chosen - 1] + 1);
  msgbox_show(&box, 28, 10);
  msgbox_free(&box);
  return chosen;
}
