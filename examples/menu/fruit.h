// The fruit menu, shared by the program and its headless test.
#pragma once

#include <textui/menus.h>

// Items; each starts with its hot key.
extern const char* const kFruit[];
// fruit_menu: initialises the menu (not shown), with Date disabled.
void fruit_menu(textui::PopupMenu* menu);
