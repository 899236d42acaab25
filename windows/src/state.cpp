#include <textui/windows.h>

namespace textui {
void windows_reset_state() {}
}  // namespace textui
