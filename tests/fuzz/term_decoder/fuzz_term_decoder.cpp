// Terminal bytes in arbitrary chunks and arrival times: the decoder must not crash or hang,
// must yield only valid events, and must never keep waiting once time has run on.
#include <textui/platform/mouse_driver.h>
#include <textui/terminal/decoder.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace textui;

namespace {

void check(const std::vector<TermEvent>& evs) {
  for (const TermEvent& e : evs) {
    switch (e.kind) {
      case TermEventKind::key:
        if (e.key == 0) std::abort();
        break;
      case TermEventKind::paste:
        // Pasted text is characters only: never Enter, Esc or a key without a character; or
        // the refusal of what the code page lacks.
        if (e.key == KEY_NOT_IN_PAGE) break;
        if (key_char(e.key) < 0x20 || key_for_char(key_char(e.key)) != e.key) std::abort();
        break;
      case TermEventKind::wheel:
        if (e.key != KC_UP && e.key != KC_DOWN) std::abort();
        break;
      case TermEventKind::release:
        if (e.button != MOUSE_BUTTON_LEFT && e.button != MOUSE_BUTTON_RIGHT) std::abort();
        if (e.col < 0 || e.row < 0 || e.col > 65535 || e.row > 65535) std::abort();
        break;
      case TermEventKind::mode:
        // A mode query's answer: the mode and its setting as the terminal sent them.
        if (e.key != 0 || e.button < 0 || e.col < 0 || e.button > 65535 || e.col > 65535)
          std::abort();
        break;
      case TermEventKind::keyboard:
      case TermEventKind::attributes:
        // Replies to the device's queries: never a key.
        if (e.key != 0 || e.col < 0 || e.col > 65535) std::abort();
        break;
      default: std::abort();
    }
  }
}

}  // namespace

// Layout: byte 0 options; then chunks of [length byte, time step byte, bytes...].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TermDecoder d;
  term_decoder_init(&d, (data[0] & 0x7F) * 2u, (data[0] & 0x80) == 0);
  std::vector<TermEvent> out;
  std::uint64_t now = 1000;
  std::size_t i = 1;
  while (i < size) {
    const std::size_t len = data[i++];
    const unsigned step = i < size ? data[i++] : 0;
    const std::size_t n = len < size - i ? len : size - i;
    now += step;
    term_decoder_feed(&d, data + i, n, now, &out);
    i += n;
    std::uint64_t at = 0;
    if (term_decoder_deadline(&d, &at) && at < now) std::abort();  // a deadline in the past
    check(out);
    out.clear();
  }
  now += TERM_PASTE_IDLE_MS + TERM_ESC_DELAY_MAX_MS;
  term_decoder_tick(&d, now, &out);
  check(out);
  std::uint64_t at = 0;
  if (term_decoder_deadline(&d, &at)) std::abort();  // still waiting after all time ran out
  return 0;
}
