// DOS console character input (INT 21h functions 0Bh and 07h); mouse events never count here.
#pragma once

#include <cstdint>

namespace textui {

// dos_char_ready: function 0Bh: true when a character (or the scan code still owed after an
// extended key) can be read; never blocks, so a loop waiting on it calls platform_wait_input
// between tries (or simply calls dos_read_char, which blocks).
bool dos_char_ready();
// dos_read_char: function 07h: waits and reads one character without echo; an extended key
// (character byte 0 or grey 0xE0) gives 0, and its scan code on the next call.
std::uint8_t dos_read_char();

}  // namespace textui
