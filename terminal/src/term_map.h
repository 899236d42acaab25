// What the terminal device shows for PC cells and cursor shapes, and its environment
// settings: plain functions without curses.
#pragma once

#include <cstdint>

namespace textui {

// pc_to_ansi: the ANSI colour number of a PC colour 0-15 (PC 1 blue = ANSI 4, bright + 8).
int pc_to_ansi(int pc);
// cp437_acs: the alternate-character-set code (as in terminfo's acsc: 'q' horizontal line,
// 'l' upper left corner ...) that draws a CP437 byte, or 0 when it is no line or block.
char cp437_acs(std::uint8_t ch);
// cp437_ascii: the closest ASCII character to a CP437 byte.
char cp437_ascii(std::uint8_t ch);

enum class CursorLook : std::uint8_t { hidden, underline, block };
// cursor_look: hidden (bit 5 of the start line), block when taller than the two-line normal
// shape (insert mode), underline otherwise.
CursorLook cursor_look(std::uint8_t start, std::uint8_t end);

// term_is_xterm_like: xterm*, screen*, tmux*, rxvt*, putty* and their kin: they report the
// mouse, take DECSCUSR and the Alt and paste modes whatever terminfo says.
bool term_is_xterm_like(const char* term);
// term_is_linux_console: TERM names the Linux console.
bool term_is_linux_console(const char* term);

}  // namespace textui
