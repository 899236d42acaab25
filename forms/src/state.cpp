/*
 * Resets the forms layer's state, which here means the conversion buffers alone.
 */
#include <textui/forms.h>

#include "forms_internal.h"

namespace textui {
void forms_reset_state() { convert_reset_buffers(); }
}  // namespace textui
