#include <textui/forms.h>

namespace textui {
void forms_reset_state() {}
}  // namespace textui
