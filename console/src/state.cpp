/*
 * Resets drawing, input and editor state; each module clears its own.
 */
#include <textui/console.h>

#include "console_internal.h"

namespace textui {

void console_reset_state() {
  screen_primitives_reset_state();
  input_reset_state();
  line_editor_reset_state();
}

}  // namespace textui
