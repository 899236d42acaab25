#include "fruit.h"

using namespace textui;

// [guide menu]
// Each entry starts with its hot key, which is not shown but marked in the text.
const char* const kFruit[] = {"AApple", "BBanana", "CCherry", "DDate", nullptr};

void fruit_menu(PopupMenu* menu) {
  menu_init(menu, "Fruit", make_attr(14, 1), make_attr(15, 1), make_attr(7, 1), make_attr(0, 7),
            make_attr(8, 1), MENU_END_ESC, FRAME_DOUBLE, kFruit, make_attr(12, 1));
  menu_enable_item(menu, 4, 0);  // Date is out of season: shown dimmed, never chosen
}
// [/guide]
