// The keyboard BIOS: the key buffer and functions 00h/01h/10h/11h.
#include <textui/platform/device.h>
#include <textui/platform/keyboard.h>

#include <array>

#include "platform_internal.h"

namespace textui {

namespace {

struct KeyBuffer {
  std::array<KeyCode, KBD_BUFFER_SIZE> codes{};
  std::size_t head = 0;
  std::size_t count = 0;
  bool paste_welcome = false;
};

KeyBuffer& kb() {
  static KeyBuffer b;
  return b;
}

KeyCode front(const KeyBuffer& b) { return b.codes[b.head]; }

void pop(KeyBuffer& b) {
  b.head = (b.head + 1) % KBD_BUFFER_SIZE;
  --b.count;
}

bool is_enhanced_fn(std::uint8_t fn) { return (fn & 0x10) != 0; }

// What the standard functions make of a stored code, as a BIOS does for an old program; false
// when a standard keyboard has no such key (the code is then thrown away).
bool standard_form(KeyCode k, KeyCode* out) {
  const std::uint8_t scan = key_scan(k);
  const std::uint8_t ch = key_char(k);
  if (k == KEY_NOT_IN_PAGE) {
    *out = k;
    return true;
  }
  if (scan == 0xE0) {
    // Keypad Enter and slash carry 0xE0 as their scan byte.
    if (ch == 0x0D || ch == 0x0A) {
      *out = make_key(0x1C, ch);
      return true;
    }
    if (ch == '/') {
      *out = make_key(0x35, ch);
      return true;
    }
    return false;
  }
  if (scan > 0x84) return false;
  if (ch == 0xF0 && scan != 0) return false;  // Alt with a key the old BIOS did not report
  if (ch == CH_GREY && scan != 0) {
    *out = make_key(scan, 0);
    return true;
  }
  *out = k;
  return true;
}

// The key a read with fn would take next; skips (removes) codes the standard functions drop.
bool next_key(std::uint8_t fn, KeyCode* out) {
  KeyBuffer& b = kb();
  while (b.count > 0) {
    const KeyCode k = front(b);
    if (is_enhanced_fn(fn)) {
      *out = k;
      return true;
    }
    if (standard_form(k, out)) return true;
    pop(b);
  }
  return false;
}

}  // namespace

void keyboard_reset_state() {
  KeyBuffer& b = kb();
  b.head = 0;
  b.count = 0;
  b.paste_welcome = false;
}

KeyCode kbd_bios_read(std::uint8_t fn) {
  for (;;) {
    platform_poll();
    KeyCode k = 0;
    if (next_key(fn, &k)) {
      pop(kb());
      return k;
    }
    platform_wait_input();
  }
}

bool kbd_bios_peek(std::uint8_t fn, KeyCode* key) {
  platform_poll();
  KeyCode k = 0;
  if (!next_key(fn, &k)) return false;
  if (key != nullptr) *key = k;
  return true;
}

std::uint8_t kbd_status_byte3() {
  return platform_device().enhanced_keyboard() ? KBD_STATUS3_ENHANCED : 0;
}

bool kbd_push(KeyCode key) {
  KeyBuffer& b = kb();
  if (b.count == KBD_BUFFER_SIZE) return false;
  b.codes[(b.head + b.count) % KBD_BUFFER_SIZE] = key;
  ++b.count;
  return true;
}

std::size_t kbd_pending() { return kb().count; }

void kbd_set_paste_welcome(bool welcome) { kb().paste_welcome = welcome; }
bool kbd_paste_welcome() { return kb().paste_welcome; }

}  // namespace textui
