// The forms layer.
#pragma once

namespace textui {
// forms_reset_state: test-only; this layer's program-wide state as at program start.
void forms_reset_state();
}  // namespace textui
