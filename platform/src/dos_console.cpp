// DOS console input over the keyboard buffer: an extended key reads as 0, then its scan code.
#include <textui/platform/dos_console.h>
#include <textui/platform/keyboard.h>

#include "platform_internal.h"

namespace textui {

namespace {

struct DosConsole {
  bool scan_owed = false;
  std::uint8_t scan = 0;
};

DosConsole& dc() {
  static DosConsole d;
  return d;
}

}  // namespace

void dos_console_reset_state() { dc() = DosConsole{}; }

bool dos_char_ready() {
  if (dc().scan_owed) return true;
  return kbd_bios_peek(KBD_FN_ENH_STATUS, nullptr);
}

std::uint8_t dos_read_char() {
  DosConsole& d = dc();
  if (d.scan_owed) {
    d.scan_owed = false;
    return d.scan;
  }
  const KeyCode k = kbd_bios_read(KBD_FN_ENH_READ);
  const std::uint8_t ch = key_char(k);
  if (ch == 0 || (ch == CH_GREY && key_scan(k) != 0)) {
    d.scan_owed = true;
    d.scan = key_scan(k);
    return 0;
  }
  return ch;
}

}  // namespace textui
