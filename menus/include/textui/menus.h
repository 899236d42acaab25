// The menus layer.
#pragma once

namespace textui {
// menus_reset_state: test-only; this layer's program-wide state as at program start.
void menus_reset_state();
}  // namespace textui
