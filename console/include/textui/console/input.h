// Keyboard and mouse input as one stream of key codes, the mouse state and the error beep.
#pragma once

#include <textui/platform/keys.h>

#include <cstdint>

namespace textui {

// mouse_flags bits.
inline constexpr std::uint8_t MOUSE_ACTIVE = 0x01;
inline constexpr std::uint8_t MOUSE_PRESENT = 0x02;
inline constexpr std::uint8_t MOUSE_PROBED = 0x04;
// mouse_set_mode modes.
inline constexpr std::int16_t MOUSE_OFF = 0;
inline constexpr std::int16_t MOUSE_ON = 1;
inline constexpr std::int16_t MOUSE_TOGGLE = 2;
// Default mouse toggle key (Alt-M).
inline constexpr KeyCode MOUSE_TOGGLE_KEY_DEFAULT = 0x3200;
// Text pointer masks given to the driver when a mouse wait begins.
inline constexpr std::uint16_t MOUSE_SCREEN_MASK = 0x77FF;
inline constexpr std::uint16_t MOUSE_CURSOR_MASK = 0x7700;
// Highest function-key scan: F10, or F12 with an enhanced keyboard.
inline constexpr std::uint16_t MAX_FKEY_STANDARD = 0x44;
inline constexpr std::uint16_t MAX_FKEY_ENHANCED = 0x46;
// Error tone.
inline constexpr unsigned BEEP_HZ = 1000;
inline constexpr unsigned BEEP_MS = 50;

// get_event: waits for a key, or (mouse_allowed, mouse on) a click released during the wait;
// returns the normalised key code or KEY_MOUSE_LEFT/KEY_MOUSE_RIGHT.
KeyCode get_event(std::int16_t mouse_allowed);
// read_key: fn 0x00/0x10 waits and returns the normalised key; other fn: 1 if a key waits.
KeyCode read_key(std::uint16_t fn);
// mouse_last_position: the 0-based column and row of the last reported click.
void mouse_last_position(std::int16_t* col_out, std::int16_t* row_out);
// mouse_set_mode: off, on or toggle (low byte 2), disabling/enabling the driver with it;
// 1 when no mouse has been found (nothing changes), else 0.
std::int16_t mouse_set_mode(std::int16_t mode);
// set_mouse_toggle_key: the key that toggles mouse input.
void set_mouse_toggle_key(KeyCode key);
// detect_enhanced_keyboard: sets max_fkey_scan from keyboard status byte 3.
void detect_enhanced_keyboard();
// beep: the error tone, 1000 Hz for 50 ms; returns when it is over.
void beep();
// key_waiting: whether a key is typed and not yet read (a burst such as a paste goes on);
// never waits.
bool key_waiting();
// mouse_flags: MOUSE_ACTIVE | MOUSE_PRESENT | MOUSE_PROBED as they stand (read-only).
std::uint8_t mouse_flags();
// max_fkey_scan: scan code of the highest function key the menus accept (read-only).
std::uint16_t max_fkey_scan();
// kbd_read_fn: the keyboard read function in use, 0x00 or 0x10 (the status function is one
// more); 0xFFFF until the first get_event has chosen it (read-only).
std::uint16_t kbd_read_fn();

}  // namespace textui
