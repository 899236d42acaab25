// The terminal input decoder: bytes read from a terminal, with the time they arrived, in; PC
// key codes as an enhanced BIOS stores them, mouse button releases, wheel notches and pasted
// characters out.
// A pure state machine: no terminal, no clock of its own, no allocation while decoding.
#pragma once

#include <textui/platform/keys.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace textui {

// What a decoded event is.
enum class TermEventKind : std::uint8_t {
  key,         // a typed key
  paste,       // a printable character of a bracketed paste
  release,     // a mouse button released at a cell
  wheel,       // a wheel notch: key is KC_UP (away from the user) or KC_DOWN
  mode,        // the terminal's answer to a mode query: button is the mode, col its setting
  keyboard,    // the answer to the keyboard-protocol query (CSI ? flags u): col the flags
  attributes,  // the answer to the device-attributes query (CSI ? ... c)
};

struct TermEvent {
  TermEventKind kind;
  KeyCode key;   // key, paste and wheel: the code (a character: key_for_char of its byte in
                 // the active code page, KEY_NOT_IN_PAGE where the page lacks it)
  int button;    // release: MOUSE_BUTTON_LEFT or MOUSE_BUTTON_RIGHT
  int col, row;  // release: 0-based cell
};

// A lone Esc is delivered this long after it arrived unless ESCDELAY says otherwise.
inline constexpr unsigned TERM_ESC_DELAY_DEFAULT_MS = 25;
// Once a sequence has begun (ESC [, ESC O, a string), each next byte may come this long after
// the one before (or the Esc delay, if longer): a typed key's bytes arrive together, a slow
// link's a few milliseconds apart.
inline constexpr unsigned TERM_SEQ_GAP_MS = 25;
// While the program's own query is unanswered, a token that begins then may be its reply:
// each next byte may take this long. A serial line or a congested SSH hop spaces bytes by
// hundreds of milliseconds; a user's Esc then waits at most this once.
inline constexpr unsigned TERM_REPLY_GAP_MS = 500;
// ESCDELAY values above this are taken as this (a longer wait makes Esc useless).
inline constexpr unsigned TERM_ESC_DELAY_MAX_MS = 2000;
// The longest escape sequence kept whole; longer ones are swallowed up to their end.
inline constexpr std::size_t TERM_SEQ_MAX = 64;
// A paste whose end marker has not come after this much silence is taken as ended.
inline constexpr unsigned TERM_PASTE_IDLE_MS = 1000;
// The most text one paste delivers (bytes as they came); the rest of it is dropped.
inline constexpr std::size_t TERM_PASTE_MAX = 64 * 1024;

// Where a discarded overlong sequence ends.
enum class TermDiscard : std::uint8_t { none, csi, string, string_esc };

// Bytes 0x80-0xFF of a terminal that does not speak UTF-8.
inline constexpr std::size_t TERM_CHARSET_HIGH = 128;

struct TermDecoder {
  unsigned esc_delay_ms;
  bool utf8;  // bytes >= 0x80 are UTF-8 (else the characters of charset_high)
  // The character each byte 0x80-0xFF stands for in a charset other than UTF-8 (0: none);
  // Latin-1 unless term_decoder_set_charset says otherwise.
  char32_t charset_high[TERM_CHARSET_HIGH];
  std::uint8_t seq[TERM_SEQ_MAX];  // bytes of an unfinished token
  std::size_t seq_len;
  std::uint64_t seq_start_ms;    // arrival of seq[0]
  std::uint64_t seq_last_ms;     // arrival of the token's last byte
  std::uint64_t reply_until_ms;  // a token beginning before this may be a reply; 0 none
  bool seq_reply;                // the held token began while a reply was awaited
  TermDiscard discard;
  bool in_paste;
  std::uint64_t paste_last_ms;  // last bytes of the paste arrived
  std::size_t paste_len;        // bytes of the paste delivered so far
  bool paste_refused;           // a character of the paste was not in the code page
  int x10_button;               // button of the last legacy press report, -1 none
};

// term_decoder_init: an empty decoder; esc_delay_ms is capped at TERM_ESC_DELAY_MAX_MS.
void term_decoder_init(TermDecoder* d, unsigned esc_delay_ms, bool utf8);
// term_decoder_set_charset: what the bytes 0x80-0xFF of a terminal that does not speak UTF-8
// stand for (TERM_CHARSET_HIGH code points, 0 for a byte that is none).
void term_decoder_set_charset(TermDecoder* d, const char32_t* high);
// term_decoder_feed: decodes bytes that arrived at now_ms, appending events to out; an
// unfinished token waits for more bytes or for term_decoder_tick.
void term_decoder_feed(TermDecoder* d, const std::uint8_t* bytes, std::size_t n,
                       std::uint64_t now_ms, std::vector<TermEvent>* out);
// term_decoder_tick: at now_ms, resolves an unfinished token whose time is up (a lone Esc
// becomes the Esc key) and ends a paste that went silent.
void term_decoder_tick(TermDecoder* d, std::uint64_t now_ms, std::vector<TermEvent>* out);
// term_decoder_expect_reply: tokens that begin before until_ms may be replies to the
// program's queries and wait TERM_REPLY_GAP_MS between bytes; 0 expects none.
void term_decoder_expect_reply(TermDecoder* d, std::uint64_t until_ms);
// term_decoder_deadline: true and *at_ms when term_decoder_tick has work at that time.
bool term_decoder_deadline(const TermDecoder* d, std::uint64_t* at_ms);
// term_esc_delay: the Esc delay from the ESCDELAY value (milliseconds; null, empty or not a
// number gives the default).
unsigned term_esc_delay(const char* escdelay);

}  // namespace textui
