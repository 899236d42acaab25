// A popup menu with hot keys: Up, Down and Enter choose, and so does an item's letter; Esc
// ends it. The item chosen is shown in a message box and is the exit status (0 for Esc).
#include <textui/terminal/terminal.h>
#include <textui/textui.h>

#include <cstdint>

#include "fruit.h"

using namespace textui;

int main() {
  if (!terminal_start()) return 1;

  // [guide menu-run]
  PopupMenu menu{};
  fruit_menu(&menu);
  menu_show(&menu, 30, 8);                      // top-left corner, absolute
  const std::int16_t chosen = menu_run(&menu);  // 1 to 4, or -MENU_END_ESC
  menu_hide(&menu);                             // the cells under it come back
  // [/guide]

  if (chosen < 1) return 0;
  MessageBox box{};
  msgbox_init(&box, "Chosen", make_attr(14, 2), make_attr(15, 2), make_attr(15, 2), FRAME_SINGLE);
  msgbox_printf(&box, "You chose %s.", kFruit[chosen - 1] + 1);
  msgbox_show(&box, 28, 10);
  msgbox_free(&box);
  return chosen;
}
