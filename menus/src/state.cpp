#include <textui/menus.h>

namespace textui {
void menus_reset_state() {}
}  // namespace textui
