// The keyboard BIOS: a buffer of key codes as an enhanced BIOS stores them, the read and
// status functions 00h/01h/10h/11h, and keyboard status byte 3.
#pragma once

#include <cstddef>
#include <cstdint>

#include <textui/platform/keys.h>

namespace textui {

// BIOS function numbers.
inline constexpr std::uint8_t KBD_FN_READ = 0x00;
inline constexpr std::uint8_t KBD_FN_STATUS = 0x01;
inline constexpr std::uint8_t KBD_FN_ENH_READ = 0x10;
inline constexpr std::uint8_t KBD_FN_ENH_STATUS = 0x11;
// Room for a paste: thousands of keys, not the BIOS's 15.
inline constexpr std::size_t KBD_BUFFER_SIZE = 8192;
// Keyboard status byte 3 (BIOS data 0040h:0096h), bit 4: enhanced keyboard installed.
inline constexpr std::uint8_t KBD_STATUS3_ENHANCED = 0x10;

// kbd_bios_read: function 00h or 10h: waits for a key (presenting the screen and blocking in
// the device) and takes it out; the standard function translates or skips enhanced-only keys.
KeyCode kbd_bios_read(std::uint8_t fn);
// kbd_bios_peek: function 01h or 11h: takes in pending device input without blocking; true
// and *key (may be null) the key a read would return when one is waiting.
bool kbd_bios_peek(std::uint8_t fn, KeyCode* key);
// kbd_status_byte3: keyboard status byte 3 (bit 4 from the device's keyboard kind).
std::uint8_t kbd_status_byte3();
// kbd_push: the device stores a typed key; false (key dropped) when the buffer is full.
bool kbd_push(KeyCode key);
// kbd_pending: keys in the buffer.
std::size_t kbd_pending();
// kbd_set_paste_welcome, kbd_paste_welcome: whether the device may deliver pasted text as keys
// (the line editor sets it while it waits; pastes are dropped otherwise).
void kbd_set_paste_welcome(bool welcome);
bool kbd_paste_welcome();

}  // namespace textui
