/*
 * Keeps one process-wide last_fkey; resetting restores its program-start value, 0.
 */
#include <textui/menus.h>

#include "menus_internal.h"

namespace textui {

namespace menus_detail {
std::int16_t last_fkey = 0;
}  // namespace menus_detail

void menus_reset_state() { menus_detail::last_fkey = 0; }

}  // namespace textui
