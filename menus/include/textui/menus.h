// The menus layer: popup menu, pull-down menu bar, message box.
#pragma once

#include <textui/menus/menu_bar.h>
#include <textui/menus/message_box.h>
#include <textui/menus/popup_menu.h>

namespace textui {
// menus_reset_state: test-only; this layer's program-wide state (the last function key) as at
// program start.
void menus_reset_state();
}  // namespace textui
