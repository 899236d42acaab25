// The terminal device: textui in a real Linux terminal (ncursesw output, textui's own input
// decoder). Programs call terminal_start first; the terminal is given back at exit, on fatal
// signals and on terminal_stop.
#pragma once

namespace textui {

// terminal_start: opens the controlling terminal and installs the terminal device; false,
// with a clear message on stderr, when there is no terminal to run on.
bool terminal_start();
// terminal_stop: presents the last frame and restores the terminal as it was found.
void terminal_stop();

}  // namespace textui
