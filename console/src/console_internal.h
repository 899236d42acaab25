// The console modules' program-start resets, gathered by console_reset_state.
#pragma once

namespace textui {

void screen_primitives_reset_state();
void input_reset_state();
void line_editor_reset_state();

}  // namespace textui
