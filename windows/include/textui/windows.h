// The windows layer.
#pragma once

namespace textui {
// windows_reset_state: test-only; this layer's program-wide state as at program start.
void windows_reset_state();
}  // namespace textui
