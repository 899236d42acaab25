// The windows layer: text windows and the confirmation box.
#pragma once

#include <textui/windows/confirm_box.h>
#include <textui/windows/text_window.h>

namespace textui {
// windows_reset_state: test-only; this layer's program-wide state as at program start (it has
// none: windows keep everything in their records).
void windows_reset_state();
}  // namespace textui
