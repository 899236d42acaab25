// The console services: screen primitives, input, line editor, the cells saved under widgets,
// and the text console of the platform they draw on (ScreenState, windows, cell copies).
#pragma once

#include <textui/console/input.h>
#include <textui/console/line_editor.h>
#include <textui/console/saved_cells.h>
#include <textui/console/screen_primitives.h>
#include <textui/platform/keys.h>
#include <textui/platform/screen.h>

namespace textui {
// console_reset_state: test-only; the console modules' program-wide state as at program start.
void console_reset_state();
}  // namespace textui
