// One input stream: keyboard BIOS keys, normalised, and mouse clicks reported on release.
#include <textui/console/input.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/speaker.h>

#include "console_internal.h"

namespace textui {

namespace {

// Marks the read function as not chosen yet; choose_read_fn does its work only while kbd_read_fn
// holds this value.
inline constexpr std::uint16_t KBD_FN_UNCHOSEN = 0xFFFF;

struct InputState {
  std::uint8_t mouse_flags = 0;
  KeyCode mouse_toggle_key = MOUSE_TOGGLE_KEY_DEFAULT;
  std::uint16_t kbd_read_fn = KBD_FN_UNCHOSEN;
  std::uint16_t max_fkey_scan = MAX_FKEY_STANDARD;
  // Becomes 1 at the first wait that accepts clicks, so later waits skip the driver reset.
  std::uint8_t waiting_reset = 0;
  std::int16_t last_col = 0;
  std::int16_t last_row = 0;
};

InputState& st() {
  static InputState s;
  return s;
}

// MOUSE_PROBED is set whether or not a driver answers, so a machine without a mouse is asked once
// and not at every event. A mouse that is found starts active.
void probe_mouse() {
  InputState& s = st();
  if ((s.mouse_flags & MOUSE_PROBED) != 0) return;
  s.mouse_flags = mdrv_reset() ? (MOUSE_PROBED | MOUSE_PRESENT | MOUSE_ACTIVE) : MOUSE_PROBED;
}

// Detection must come before the comparison, because max_fkey_scan starts at the standard value.
// The choice then stays until input_reset_state.
void choose_read_fn() {
  InputState& s = st();
  if (s.kbd_read_fn != KBD_FN_UNCHOSEN) return;
  detect_enhanced_keyboard();
  s.kbd_read_fn = s.max_fkey_scan > MAX_FKEY_STANDARD ? KBD_FN_ENH_READ : KBD_FN_READ;
}

// The click of a button released since the last query, or false.
bool take_click(int button, KeyCode pseudo, KeyCode* out) {
  const MouseRelease r = mdrv_release_data(button);
  if (r.count == 0) return false;
  mdrv_hide_pointer();
  InputState& s = st();
  s.last_col = static_cast<std::int16_t>(r.x / MOUSE_PIXELS_PER_CELL);
  s.last_row = static_cast<std::int16_t>(r.y / MOUSE_PIXELS_PER_CELL);
  *out = pseudo;
  return true;
}

// Needs kbd_read_fn already chosen, which get_event sees to. Both ways out, key or click, leave
// the pointer hidden, so callers can draw without it.
KeyCode wait_key_or_click() {
  InputState& s = st();
  if (s.waiting_reset == 0) {
    mdrv_reset();
    s.waiting_reset = 1;
  }
  mdrv_set_text_pointer(MOUSE_SCREEN_MASK, MOUSE_CURSOR_MASK);
  mdrv_show_pointer();
  // Releases from before this wait do not count.
  mdrv_release_data(MOUSE_BUTTON_LEFT);
  mdrv_release_data(MOUSE_BUTTON_RIGHT);
  const std::uint16_t fn = s.kbd_read_fn;
  for (;;) {
    // Each read function's peek is the next number up. Peeking first keeps read_key(fn) from
    // blocking while a click could arrive.
    if (read_key(static_cast<std::uint16_t>(fn + 1)) != 0) {
      const KeyCode k = read_key(fn);
      mdrv_hide_pointer();
      return k;
    }
    KeyCode click = 0;
    if (take_click(MOUSE_BUTTON_LEFT, KEY_MOUSE_LEFT, &click)) return click;
    if (take_click(MOUSE_BUTTON_RIGHT, KEY_MOUSE_RIGHT, &click)) return click;
    // Nothing this pass: block in the device instead of spinning.
    platform_wait_input();
  }
}

}  // namespace

void input_reset_state() { st() = InputState{}; }

// MOUSE_ACTIVE is tested on entry only. The toggle key is itself returned as an event, so its
// change takes effect at the next call.
KeyCode get_event(std::int16_t mouse_allowed) {
  probe_mouse();
  choose_read_fn();
  if (mouse_allowed == 0 || (st().mouse_flags & MOUSE_ACTIVE) == 0) {
    return read_key(st().kbd_read_fn);
  }
  return wait_key_or_click();
}

// The two read functions take a key from the BIOS; any other number is a peek that leaves the key
// queued and returns just 1 or 0.
KeyCode read_key(std::uint16_t fn) {
  if (fn != KBD_FN_READ && fn != KBD_FN_ENH_READ) {
    return kbd_bios_peek(static_cast<std::uint8_t>(fn), nullptr) ? 1 : 0;
  }
  const KeyCode k = kbd_bios_read(static_cast<std::uint8_t>(fn));
  // Under another page 0xE0 typed as text (0x00E0) is a letter (866's r, 852's O acute): only
  // a grey key's 0xE0 goes there.
  const bool grey = key_scan(k) != 0 || code_page_active() == CODE_PAGE_DEFAULT;
  // Clearing the character byte makes a grey key look like its keypad twin: 0x48E0 becomes 0x4800,
  // which callers handle by scan code.
  if (fn == KBD_FN_ENH_READ && key_char(k) == CH_GREY && grey)
    return static_cast<KeyCode>(k & 0xFF00);
  if (k == KC_F11) return make_key(SCAN_F11, 0);
  if (k == KC_F12) return make_key(SCAN_F12, 0);
  if (k == st().mouse_toggle_key) mouse_set_mode(MOUSE_TOGGLE);
  return k;
}

void mouse_last_position(std::int16_t* col_out, std::int16_t* row_out) {
  if (col_out != nullptr) *col_out = st().last_col;
  if (row_out != nullptr) *row_out = st().last_row;
}

// Returns 1 when no mouse is known, which includes the time before the first get_event has probed
// for one.
std::int16_t mouse_set_mode(std::int16_t mode) {
  InputState& s = st();
  if ((s.mouse_flags & MOUSE_PRESENT) == 0) return 1;
  const bool was_on = (s.mouse_flags & MOUSE_ACTIVE) != 0;
  // The toggle value is tested first; for other modes bit 0 decides.
  const bool on = (mode & 0xFF) == MOUSE_TOGGLE ? !was_on : (mode & 1) != 0;
  if (on == was_on) return 0;
  if (on) {
    s.mouse_flags = static_cast<std::uint8_t>(s.mouse_flags | MOUSE_ACTIVE);
    mdrv_enable();
  } else {
    s.mouse_flags = static_cast<std::uint8_t>(s.mouse_flags & ~MOUSE_ACTIVE);
    mdrv_disable();
  }
  return 0;
}

void set_mouse_toggle_key(KeyCode key) { st().mouse_toggle_key = key; }

void detect_enhanced_keyboard() {
  st().max_fkey_scan =
      (kbd_status_byte3() & KBD_STATUS3_ENHANCED) != 0 ? MAX_FKEY_ENHANCED : MAX_FKEY_STANDARD;
}

bool key_waiting() {
  choose_read_fn();
  return read_key(static_cast<std::uint16_t>(st().kbd_read_fn + 1)) != 0;
}

void beep() {
  speaker_tone(BEEP_HZ);
  speaker_wait(BEEP_MS);
  speaker_off();
}

std::uint8_t mouse_flags() { return st().mouse_flags; }

std::uint16_t max_fkey_scan() { return st().max_fkey_scan; }

// Gives KBD_FN_UNCHOSEN until get_event or key_waiting has run.
std::uint16_t kbd_read_fn() { return st().kbd_read_fn; }

}  // namespace textui
