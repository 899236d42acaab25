// The terminal device.
#include <textui/terminal/terminal.h>

namespace textui {

bool terminal_start() { return false; }
void terminal_stop() {}

}  // namespace textui
