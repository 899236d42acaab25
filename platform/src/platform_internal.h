// Resets of the platform modules' program-wide state, called by platform_install.
#pragma once

namespace textui {

void keyboard_reset_state();
void mouse_driver_reset_state();
void video_reset_state();
void dos_console_reset_state();

}  // namespace textui
