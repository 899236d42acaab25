#include <textui/console.h>

namespace textui {
void console_reset_state() {}
}  // namespace textui
