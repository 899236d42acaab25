// PC key codes as an enhanced keyboard BIOS stores them (low byte character, high byte scan
// code), the constants the widgets test, and key names for scripts and failure messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

using KeyCode = std::uint16_t;

// key_char: the character byte of a key code.
constexpr std::uint8_t key_char(KeyCode k) { return static_cast<std::uint8_t>(k & 0xFF); }
// key_scan: the scan byte of a key code.
constexpr std::uint8_t key_scan(KeyCode k) { return static_cast<std::uint8_t>(k >> 8); }
// make_key: a key code from its scan and character bytes.
constexpr KeyCode make_key(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<KeyCode>((scan << 8) | ch);
}

// Mouse pseudo keys (reported on button release).
inline constexpr KeyCode KEY_MOUSE_LEFT = 0xE000;
inline constexpr KeyCode KEY_MOUSE_RIGHT = 0xE100;
// A typed or pasted character the active code page lacks (no BIOS key has this code): text
// input refuses it audibly, anything else ignores it.
inline constexpr KeyCode KEY_NOT_IN_PAGE = 0xE200;

// Character bytes of the keys the widgets act on.
inline constexpr std::uint8_t CH_CTRL_C = 0x03;
inline constexpr std::uint8_t CH_BACKSPACE = 0x08;
inline constexpr std::uint8_t CH_TAB = 0x09;
inline constexpr std::uint8_t CH_ENTER = 0x0D;
inline constexpr std::uint8_t CH_ESC = 0x1B;
inline constexpr std::uint8_t CH_GREY = 0xE0;  // character byte of the enhanced grey keys

// Scan bytes of keys whose character byte is 0 (after normalisation).
inline constexpr std::uint8_t SCAN_F1 = 0x3B;
inline constexpr std::uint8_t SCAN_F2 = 0x3C;
inline constexpr std::uint8_t SCAN_F10 = 0x44;
inline constexpr std::uint8_t SCAN_F11 = 0x45;  // after normalisation (BIOS: 0x85)
inline constexpr std::uint8_t SCAN_F12 = 0x46;  // after normalisation (BIOS: 0x86)
inline constexpr std::uint8_t SCAN_HOME = 0x47;
inline constexpr std::uint8_t SCAN_UP = 0x48;
inline constexpr std::uint8_t SCAN_PGUP = 0x49;
inline constexpr std::uint8_t SCAN_LEFT = 0x4B;
inline constexpr std::uint8_t SCAN_RIGHT = 0x4D;
inline constexpr std::uint8_t SCAN_END = 0x4F;
inline constexpr std::uint8_t SCAN_DOWN = 0x50;
inline constexpr std::uint8_t SCAN_PGDN = 0x51;
inline constexpr std::uint8_t SCAN_INS = 0x52;
inline constexpr std::uint8_t SCAN_DEL = 0x53;
inline constexpr std::uint8_t SCAN_CTRL_END = 0x75;
inline constexpr std::uint8_t SCAN_BIOS_F11 = 0x85;
inline constexpr std::uint8_t SCAN_BIOS_F12 = 0x86;

// Whole codes as the enhanced BIOS stores them (keypad keys: character 0; grey keys: 0xE0).
inline constexpr KeyCode KC_ESC = 0x011B;
inline constexpr KeyCode KC_BACKSPACE = 0x0E08;
inline constexpr KeyCode KC_TAB = 0x0F09;
inline constexpr KeyCode KC_SHIFT_TAB = 0x0F00;
inline constexpr KeyCode KC_ENTER = 0x1C0D;
inline constexpr KeyCode KC_CTRL_C = 0x2E03;
inline constexpr KeyCode KC_CTRL_Z = 0x2C1A;
inline constexpr KeyCode KC_SPACE = 0x3920;
inline constexpr KeyCode KC_ALT_M = 0x3200;
inline constexpr KeyCode KC_F1 = 0x3B00;
inline constexpr KeyCode KC_F2 = 0x3C00;
inline constexpr KeyCode KC_F10 = 0x4400;
inline constexpr KeyCode KC_F11 = 0x8500;
inline constexpr KeyCode KC_F12 = 0x8600;
inline constexpr KeyCode KC_SHIFT_F11 = 0x8700;
inline constexpr KeyCode KC_SHIFT_F12 = 0x8800;
inline constexpr KeyCode KC_CTRL_F11 = 0x8900;
inline constexpr KeyCode KC_CTRL_F12 = 0x8A00;
inline constexpr KeyCode KC_ALT_F11 = 0x8B00;
inline constexpr KeyCode KC_ALT_F12 = 0x8C00;
inline constexpr KeyCode KC_HOME = 0x4700;
inline constexpr KeyCode KC_UP = 0x4800;
inline constexpr KeyCode KC_PGUP = 0x4900;
inline constexpr KeyCode KC_LEFT = 0x4B00;
inline constexpr KeyCode KC_RIGHT = 0x4D00;
inline constexpr KeyCode KC_END = 0x4F00;
inline constexpr KeyCode KC_DOWN = 0x5000;
inline constexpr KeyCode KC_PGDN = 0x5100;
inline constexpr KeyCode KC_INS = 0x5200;
inline constexpr KeyCode KC_DEL = 0x5300;
inline constexpr KeyCode KC_CTRL_END = 0x7500;
inline constexpr KeyCode KC_GREY_HOME = 0x47E0;
inline constexpr KeyCode KC_GREY_UP = 0x48E0;
inline constexpr KeyCode KC_GREY_PGUP = 0x49E0;
inline constexpr KeyCode KC_GREY_LEFT = 0x4BE0;
inline constexpr KeyCode KC_GREY_RIGHT = 0x4DE0;
inline constexpr KeyCode KC_GREY_END = 0x4FE0;
inline constexpr KeyCode KC_GREY_DOWN = 0x50E0;
inline constexpr KeyCode KC_GREY_PGDN = 0x51E0;
inline constexpr KeyCode KC_GREY_INS = 0x52E0;
inline constexpr KeyCode KC_GREY_DEL = 0x53E0;
inline constexpr KeyCode KC_GREY_CTRL_END = 0x75E0;
inline constexpr KeyCode KC_KP_ENTER = 0xE00D;
inline constexpr KeyCode KC_KP_SLASH = 0xE02F;

// key_for_char: the code a US-layout keyboard stores for a character byte ('a' = 0x1E61,
// 'A' = 0x1E41, '\r' = 0x1C0D); bytes without a key (0x80-0xFF) get scan 0 (Alt-numpad).
KeyCode key_for_char(std::uint8_t ch);
// key_alt: the Alt code of a letter or digit key ('m' or 'M' = 0x3200, '1' = 0x7800); 0 if none.
KeyCode key_alt(char c);
// key_ctrl_letter: Ctrl with a letter ('c' = 0x2E03); 0 if c is no letter.
KeyCode key_ctrl_letter(char c);
// key_name: a readable name for messages ("Enter", "Grey-Up", "Shift-F11", "'a'", "0x1234");
// "F11"/"F12" are the stored codes 0x8500/0x8600, "F11(norm)"/"F12(norm)" the normalised
// 0x4500/0x4600; every code has one name.
std::string key_name(KeyCode k);
// key_by_name: parses what key_name prints, plus single characters; false if unknown.
bool key_by_name(std::string_view name, KeyCode* out);

}  // namespace textui
