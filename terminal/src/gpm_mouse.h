// The mouse on the Linux console through the gpm daemon. Built without libgpm, there is no
// daemon to ask: gpm_mouse_open always fails.
#pragma once

#include <textui/terminal/decoder.h>

#include <vector>

namespace textui {

// gpm_mouse_vc: the number of the virtual console that the terminal tty_fd is, 0 for none.
int gpm_mouse_vc(int tty_fd);
// gpm_mouse_open: connects to gpm for button presses and releases on console vc (0: the
// console of standard input); true when connected (also when already connected).
bool gpm_mouse_open(int vc);
// gpm_mouse_close: disconnects; nothing when not connected.
void gpm_mouse_close();
// gpm_mouse_fd: the connection's descriptor to poll, -1 when not connected.
int gpm_mouse_fd();
// gpm_mouse_read: takes in the events waiting on the connection (without blocking) and
// appends their button releases to out; when gpm went away, disconnects.
void gpm_mouse_read(std::vector<TermEvent>* out);

}  // namespace textui
