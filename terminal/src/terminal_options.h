// The terminal device's options in effect: the program's record with the user's environment
// applied over it. No curses, so unit tests link it.
#pragma once

#include <textui/terminal/terminal.h>

#include <string>

namespace textui {

// Environment variables that override the options (the user's terminal wins).
inline constexpr const char* ENV_ALTSCREEN = "TEXTUI_ALTSCREEN";  // 0/1
inline constexpr const char* ENV_MOUSE = "TEXTUI_MOUSE";          // 0/1
inline constexpr const char* ENV_ESCDELAY = "ESCDELAY";           // milliseconds
inline constexpr const char* ENV_CTRL_Z = "TEXTUI_CTRL_Z";        // key/suspend
inline constexpr const char* ENV_SCREEN = "TEXTUI_SCREEN";        // COLSxROWS
inline constexpr const char* ENV_WHEEL = "TEXTUI_WHEEL";          // 0/1
inline constexpr const char* ENV_CURSOR = "TEXTUI_CURSOR";        // visible/hidden
inline constexpr const char* ENV_SYNC = "TEXTUI_SYNC";            // 0/1
inline constexpr const char* ENV_CODEPAGE = "TEXTUI_CODEPAGE";    // 437, 850, 852 ...
inline constexpr const char* ENV_KEYS = "TEXTUI_KEYS";            // progressive/legacy
inline constexpr const char* ENV_COLOR = "TEXTUI_COLOR";          // mono/16/256/rgb
inline constexpr const char* ENV_NO_COLOR = "NO_COLOR";           // non-empty: mono
inline constexpr const char* ENV_PALETTE = "TEXTUI_PALETTE";      // vga or 16 #RRGGBB
inline constexpr const char* ENV_STDERR = "TEXTUI_STDERR";        // hold/pass

// terminal_options_resolve: *given (null: the defaults) with the environment's settings
// applied, the Esc delay and screen size put within their limits. A value the variable
// cannot take, or a code page not provided, is ignored and said: a line onto *said, or on
// stderr where said is null.
TerminalOptions terminal_options_resolve(const TerminalOptions* given, std::string* said = nullptr);
// terminal_settings: the options in effect for the running device (the defaults resolved,
// before terminal_start).
const TerminalOptions& terminal_settings();
// terminal_settings_set: what terminal_settings answers from now on.
void terminal_settings_set(const TerminalOptions& settings);

}  // namespace textui
