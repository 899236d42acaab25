// Terminal bytes to PC key codes: xterm, rxvt, the Linux console and their relatives.
#include <textui/platform/code_page.h>
#include <textui/platform/mouse_driver.h>
#include <textui/terminal/decoder.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace textui {

namespace {

constexpr std::uint8_t ESC = 0x1B;

// xterm modifier parameter: 1 + bits.
constexpr unsigned MOD_SHIFT = 1;
constexpr unsigned MOD_ALT = 2;
constexpr unsigned MOD_CTRL = 4;
constexpr unsigned MOD_META = 8;

enum class TokKind : std::uint8_t {
  none,
  key,
  paste_char,
  release,
  press,
  wheel,
  mode,
  keyboard,
  attributes,
  paste_start,
  paste_end
};

struct Token {
  std::size_t used = 0;  // 0: the bytes are the start of a longer token
  TokKind kind = TokKind::none;
  KeyCode key = 0;
  int button = 0, col = 0, row = 0;
};

Token tok_key(std::size_t used, KeyCode k) {
  Token t;
  t.used = used;
  t.kind = k != 0 ? TokKind::key : TokKind::none;
  t.key = k;
  return t;
}

Token tok_none(std::size_t used) {
  Token t;
  t.used = used;
  return t;
}

unsigned mods_of(unsigned param) {
  if (param < 2) return 0;
  unsigned m = param - 1;
  if (m & MOD_META) m |= MOD_ALT;
  return m;
}

// The cursor block: Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
enum Nav {
  NAV_HOME,
  NAV_UP,
  NAV_PGUP,
  NAV_LEFT,
  NAV_RIGHT,
  NAV_END,
  NAV_DOWN,
  NAV_PGDN,
  NAV_INS,
  NAV_DEL
};
constexpr std::uint8_t kNavScan[] = {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};
constexpr std::uint8_t kNavCtrl[] = {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93};
constexpr std::uint8_t kNavAlt[] = {0x97, 0x98, 0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};

// A grey key as the enhanced BIOS stores it (Shift does not change these codes).
KeyCode nav_key(int nav, unsigned mods) {
  if (mods & MOD_ALT) return make_key(kNavAlt[nav], 0);
  if (mods & MOD_CTRL) return make_key(kNavCtrl[nav], CH_GREY);
  return make_key(kNavScan[nav], CH_GREY);
}

// F1-F12 with modifiers (Alt before Ctrl before Shift).
KeyCode fkey(int n, unsigned mods) {
  if (n < 1 || n > 12) return 0;
  if (n >= 11) {
    const auto i = static_cast<std::uint8_t>(n - 11);
    if (mods & MOD_ALT) return make_key(static_cast<std::uint8_t>(0x8B + i), 0);
    if (mods & MOD_CTRL) return make_key(static_cast<std::uint8_t>(0x89 + i), 0);
    if (mods & MOD_SHIFT) return make_key(static_cast<std::uint8_t>(0x87 + i), 0);
    return make_key(static_cast<std::uint8_t>(0x85 + i), 0);
  }
  const auto i = static_cast<std::uint8_t>(n - 1);
  if (mods & MOD_ALT) return make_key(static_cast<std::uint8_t>(0x68 + i), 0);
  if (mods & MOD_CTRL) return make_key(static_cast<std::uint8_t>(0x5E + i), 0);
  if (mods & MOD_SHIFT) return make_key(static_cast<std::uint8_t>(0x54 + i), 0);
  return make_key(static_cast<std::uint8_t>(0x3B + i), 0);
}

constexpr KeyCode KC_KP5 = 0x4C00;
constexpr KeyCode KC_ALT_SPACE = 0x3920;
constexpr KeyCode KC_ALT_BACKSPACE = 0x0E00;
constexpr KeyCode KC_ALT_TAB = 0xA500;
constexpr KeyCode KC_ALT_ENTER = 0x1C00;
constexpr KeyCode KC_CTRL_ENTER = 0x1C0A;
constexpr KeyCode KC_CTRL_TAB = 0x9400;
constexpr KeyCode KC_CTRL_BACKSPACE = 0x0E7F;
constexpr KeyCode KC_ALT_ESC = 0x0100;

// Alt with a character key: the key's scan code and character 0; the top row (digits, minus,
// equals) has codes of its own. 0 for characters without a key.
KeyCode alt_key(std::uint8_t ch) {
  if (ch == ' ') return KC_ALT_SPACE;
  const std::uint8_t scan = key_scan(key_for_char(ch));
  if (ch < 0x20 || ch > 0x7E || scan == 0) return 0;
  if (scan >= 0x02 && scan <= 0x0D) return make_key(static_cast<std::uint8_t>(scan + 0x76), 0);
  return make_key(scan, 0);
}

// A plain byte as a key: the control characters as the PC keyboard makes them.
KeyCode byte_key(std::uint8_t b) {
  if (b == 0x7F) return KC_BACKSPACE;  // what most terminals send for Backspace
  return key_for_char(b);
}

// A code point as the key of its byte in the active page; KEY_NOT_IN_PAGE where the page
// lacks it, so that text input can refuse it audibly.
KeyCode codepoint_key(char32_t cp) {
  if (cp < 0x80) return byte_key(static_cast<std::uint8_t>(cp));
  std::uint8_t b = 0;
  if (!code_page_byte(0, cp, &b)) return KEY_NOT_IN_PAGE;
  return key_for_char(b);
}

// A character key reported with modifiers (modifyOtherKeys and CSI u forms).
KeyCode modified_char_key(unsigned cp, unsigned mods) {
  if (cp == 13)
    return (mods & MOD_ALT) ? KC_ALT_ENTER : (mods & MOD_CTRL) ? KC_CTRL_ENTER : KC_ENTER;
  if (cp == 9) {
    if (mods & MOD_ALT) return KC_ALT_TAB;
    if (mods & MOD_CTRL) return KC_CTRL_TAB;
    return (mods & MOD_SHIFT) ? KC_SHIFT_TAB : KC_TAB;
  }
  if (cp == 27) return (mods & MOD_ALT) ? KC_ALT_ESC : KC_ESC;
  if (cp == 127 || cp == 8) {
    if (mods & MOD_ALT) return KC_ALT_BACKSPACE;
    return (mods & MOD_CTRL) ? KC_CTRL_BACKSPACE : KC_BACKSPACE;
  }
  if (cp > 0x10FFFF) return 0;
  if (cp < 0x80) {
    const auto ch = static_cast<std::uint8_t>(cp);
    if (mods & MOD_ALT) return alt_key(ch);
    if (mods & MOD_CTRL) {
      if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
        return key_ctrl_letter(static_cast<char>(ch));
      // The other keys Ctrl makes a control character with (Ctrl-2 is NUL on its own key).
      switch (ch) {
        case '2':
        case '@': return key_for_char(0x00);
        case '6':
        case '^': return key_for_char(0x1E);
        case '-':
        case '_': return key_for_char(0x1F);
        case '[':
        case '\\':
        case ']': return make_key(key_scan(key_for_char(ch)), static_cast<std::uint8_t>(ch & 0x1F));
        default: break;
      }
    }
  }
  return codepoint_key(static_cast<char32_t>(cp));
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t utf8_length(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// A character (plain byte or UTF-8) at p; KEY_NOT_IN_PAGE when the active page lacks it.
Token parse_char(const TermDecoder* d, const std::uint8_t* p, std::size_t n, bool flush) {
  const std::uint8_t b = p[0];
  if (b < 0x80) return tok_key(1, byte_key(b));
  if (!d->utf8) {
    const char32_t cp = d->charset_high[b - 0x80];
    return cp == 0 ? tok_none(1) : tok_key(1, codepoint_key(cp));
  }
  const std::size_t len = utf8_length(b);
  if (len == 0) return tok_none(1);
  char32_t cp = b & (0x3F >> (len - 1));
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= n) return tok_none(flush ? n : 0);
    if ((p[i] & 0xC0) != 0x80) return tok_none(i);
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong three- and four-byte forms, surrogates.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return tok_none(len);
  return tok_key(len, codepoint_key(cp));
}

constexpr std::size_t MAX_PARAMS = 16;

struct Csi {
  std::uint8_t marker = 0;  // '<', '=', '>', '?' or 0
  unsigned params[MAX_PARAMS] = {};
  std::size_t nparams = 0;
  std::uint8_t final = 0;
  bool intermediates = false;
  std::uint8_t intermediate = 0;  // the last of them
};

unsigned param(const Csi& c, std::size_t i, unsigned dflt) {
  return i < c.nparams && c.params[i] != 0 ? c.params[i] : dflt;
}

// The "n ~" keys (and rxvt's "n ^", "n $", "n @").
KeyCode tilde_key(unsigned n, unsigned mods) {
  switch (n) {
    case 1:
    case 7: return nav_key(NAV_HOME, mods);
    case 2: return nav_key(NAV_INS, mods);
    case 3: return nav_key(NAV_DEL, mods);
    case 4:
    case 8: return nav_key(NAV_END, mods);
    case 5: return nav_key(NAV_PGUP, mods);
    case 6: return nav_key(NAV_PGDN, mods);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return fkey(static_cast<int>(n - 10), mods);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return fkey(static_cast<int>(n - 11), mods);
    case 23:
    case 24: return fkey(static_cast<int>(n - 12), mods);
    // rxvt and the Linux console: Shift-F3 and up come as F13 and up.
    case 25:
    case 26: return fkey(static_cast<int>(n - 22), mods | MOD_SHIFT);
    case 28:
    case 29: return fkey(static_cast<int>(n - 23), mods | MOD_SHIFT);
    case 31:
    case 32:
    case 33:
    case 34: return fkey(static_cast<int>(n - 24), mods | MOD_SHIFT);
    default: return 0;
  }
}

// The keys CSI and SS3 share by their final byte: the cursor block, keypad 5, F1-F4, and
// rxvt's arrows on the lower-case finals with arrow_mods; 0 for any other final.
KeyCode final_key(std::uint8_t f, unsigned mods, unsigned arrow_mods) {
  switch (f) {
    case 'A': return nav_key(NAV_UP, mods);
    case 'B': return nav_key(NAV_DOWN, mods);
    case 'C': return nav_key(NAV_RIGHT, mods);
    case 'D': return nav_key(NAV_LEFT, mods);
    case 'H': return nav_key(NAV_HOME, mods);
    case 'F': return nav_key(NAV_END, mods);
    case 'E': return KC_KP5;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return fkey(f - 'P' + 1, mods);
    case 'a': return nav_key(NAV_UP, arrow_mods);
    case 'b': return nav_key(NAV_DOWN, arrow_mods);
    case 'c': return nav_key(NAV_RIGHT, arrow_mods);
    case 'd': return nav_key(NAV_LEFT, arrow_mods);
    default: return 0;
  }
}

// Mouse report button bits: 32 motion, 64 wheel (buttons 4-7), 128 buttons 8-11.
constexpr unsigned MOUSE_MOTION = 32, MOUSE_WHEEL = 64, MOUSE_EXTRA = 128;

// A wheel report (buttons 4 and 5, any modifiers) as its notch; false for anything else,
// including the sideways buttons 6 and 7.
bool wheel_notch(unsigned b, Token* t) {
  if ((b & (MOUSE_MOTION | MOUSE_WHEEL | MOUSE_EXTRA)) != MOUSE_WHEEL || (b & 3) > 1) return false;
  t->kind = TokKind::wheel;
  t->key = (b & 3) == 0 ? KC_UP : KC_DOWN;
  return true;
}

// The keyboard protocol's keypad keys (private-use code points 57399-57427) as the PC's
// keypad codes; 0 for other code points.
KeyCode keypad_key(unsigned cp, unsigned mods) {
  constexpr unsigned KP_0 = 57399, KP_BEGIN = 57427;
  if (cp < KP_0 || cp > KP_BEGIN) return 0;
  const unsigned i = cp - KP_0;
  if (i <= 9) {
    constexpr std::uint8_t kDigitScan[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                           0x4C, 0x4D, 0x47, 0x48, 0x49};
    return make_key(kDigitScan[i], static_cast<std::uint8_t>('0' + i));
  }
  // decimal, divide, multiply, subtract, add, enter, equal, separator
  constexpr KeyCode kOps[] = {0x532E, KC_KP_SLASH, 0x372A, 0x4A2D,
                              0x4E2B, KC_KP_ENTER, 0x0D3D, 0x4E2B};
  if (i <= 17) return kOps[i - 10];
  // left, right, up, down, page up, page down, home, end, insert, delete; then begin
  constexpr int kNav[] = {NAV_LEFT, NAV_RIGHT, NAV_UP,  NAV_DOWN, NAV_PGUP,
                          NAV_PGDN, NAV_HOME,  NAV_END, NAV_INS,  NAV_DEL};
  if (i <= 27) {
    const int nav = kNav[i - 18];
    // The keypad's own codes: character 0 where the grey keys have 0xE0.
    return make_key((mods & MOD_CTRL) ? kNavCtrl[nav] : kNavScan[nav], 0);
  }
  return KC_KP5;
}

Token csi_token(std::size_t used, const Csi& c) {
  Token t = tok_none(used);
  // The answer to a mode query (DECRQM): CSI ? mode ; setting $ y.
  if (c.marker == '?' && c.intermediate == '$' && c.final == 'y' && c.nparams == 2) {
    t.kind = TokKind::mode;
    t.button = static_cast<int>(c.params[0]);
    t.col = static_cast<int>(c.params[1]);
    return t;
  }
  if (c.intermediates) return t;
  if (c.marker == '?' && c.final == 'u') {
    t.kind = TokKind::keyboard;
    t.col = static_cast<int>(param(c, 0, 0));
    return t;
  }
  if (c.marker == '?' && c.final == 'c') {
    t.kind = TokKind::attributes;
    return t;
  }
  if (c.marker == '<') {
    // SGR mouse report: button;column;row, M press, m release.
    if (c.nparams < 3 || (c.final != 'M' && c.final != 'm')) return t;
    const unsigned b = c.params[0];
    // A notch comes as a press alone.
    if (c.final == 'M' && wheel_notch(b, &t)) return t;
    if (b & (MOUSE_MOTION | MOUSE_WHEEL | MOUSE_EXTRA)) return t;
    const unsigned x = c.params[1], y = c.params[2];
    if (x == 0 || y == 0 || c.final != 'm') return t;
    if ((b & 3) == 0)
      t.button = MOUSE_BUTTON_LEFT;
    else if ((b & 3) == 2)
      t.button = MOUSE_BUTTON_RIGHT;
    else
      return t;
    t.kind = TokKind::release;
    t.col = static_cast<int>(x - 1);
    t.row = static_cast<int>(y - 1);
    return t;
  }
  if (c.marker != 0) return t;  // replies to queries
  const unsigned mods = mods_of(param(c, 1, 1));
  // rxvt: Shift with the arrows (Shift gives the plain codes).
  if (const KeyCode k = final_key(c.final, mods, 0)) return tok_key(used, k);
  switch (c.final) {
    case 'G': return tok_key(used, KC_KP5);
    case 'Z': return tok_key(used, KC_SHIFT_TAB);
    case 'u': {
      // The keyboard protocol's lock bits (Caps, Num) say nothing about the key.
      const unsigned m = mods_of(((param(c, 1, 1) - 1) & 0x3F) + 1);
      const unsigned cp = param(c, 0, 0);
      if (const KeyCode k = keypad_key(cp, m)) return tok_key(used, k);
      return tok_key(used, modified_char_key(cp, m));
    }
    case '~': {
      const unsigned n = param(c, 0, 0);
      if (n == 200) {
        t.kind = TokKind::paste_start;
        return t;
      }
      if (n == 201) {
        t.kind = TokKind::paste_end;
        return t;
      }
      if (n == 27) return tok_key(used, modified_char_key(param(c, 2, 0), mods));
      return tok_key(used, tilde_key(n, mods));
    }
    case '^': return tok_key(used, tilde_key(param(c, 0, 0), MOD_CTRL));
    case '$': return tok_key(used, tilde_key(param(c, 0, 0), MOD_SHIFT));
    case '@': return tok_key(used, tilde_key(param(c, 0, 0), MOD_CTRL | MOD_SHIFT));
    default: return t;
  }
}

// ESC [ at p. The sequence is parsed whole; a control byte inside breaks it off there.
Token parse_csi(TermDecoder* d, const std::uint8_t* p, std::size_t n, bool flush) {
  std::size_t i = 2;
  if (n <= i) return tok_none(flush ? n : 0);
  if (p[2] == 'M') {
    // Legacy mouse report: three bytes of button, column and row, each + 32.
    if (n < 6) return tok_none(flush ? n : 0);
    Token t = tok_none(6);
    const unsigned b = p[3] - 32u;
    if (p[3] >= 32 && wheel_notch(b, &t)) return t;
    if (p[3] < 32 || (b & (MOUSE_MOTION | MOUSE_WHEEL | MOUSE_EXTRA))) return t;
    if ((b & 3) != 3) {
      d->x10_button = (b & 3) == 0 ? MOUSE_BUTTON_LEFT : (b & 3) == 2 ? MOUSE_BUTTON_RIGHT : -1;
      return t;
    }
    const int button = d->x10_button;
    d->x10_button = -1;
    if (button < 0 || p[4] < 33 || p[5] < 33) return t;
    t.kind = TokKind::release;
    t.button = button;
    t.col = p[4] - 33;
    t.row = p[5] - 33;
    return t;
  }
  if (p[2] == '[') {
    // The Linux console's F1-F5: ESC [ [ A-E.
    if (n < 4) return tok_none(flush ? n : 0);
    if (p[3] >= 'A' && p[3] <= 'E') return tok_key(4, fkey(p[3] - 'A' + 1, 0));
    return tok_none(p[3] >= 0x20 && p[3] < 0x7F ? 4 : 3);
  }
  Csi c;
  if (p[i] >= 0x3C && p[i] <= 0x3F) c.marker = p[i++];
  bool digits = false;
  for (; i < n; ++i) {
    const std::uint8_t b = p[i];
    if (b >= '0' && b <= '9') {
      if (!c.intermediates && c.nparams < MAX_PARAMS) {
        if (!digits) c.params[c.nparams++] = 0;
        unsigned& v = c.params[c.nparams - 1];
        v = std::min(v * 10 + (b - '0'), 65535u);
      }
      digits = true;
    } else if (b == ';' || b == ':') {
      if (!digits && c.nparams < MAX_PARAMS) c.params[c.nparams++] = 0;
      digits = false;
    } else if (b >= 0x3C && b <= 0x3F) {
      c.intermediates = true;  // a marker out of place: not a key
    } else if (b >= 0x20 && b <= 0x2F) {
      c.intermediates = true;
      c.intermediate = b;
    } else if (b >= 0x40 && b <= 0x7E) {
      c.final = b;
      return csi_token(i + 1, c);
    } else {
      return tok_none(i);  // broken off by a control byte or a non-ASCII byte
    }
  }
  return tok_none(flush ? n : 0);
}

// ESC O at p: SS3 forms of cursor keys, F1-F4 and the application keypad.
Token parse_ss3(const std::uint8_t* p, std::size_t n, bool flush) {
  std::size_t i = 2;
  unsigned mods = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') {
    mods = std::min(mods * 10 + (p[i] - '0'), 255u);
    ++i;
  }
  if (i >= n) return tok_none(flush ? n : 0);
  const std::uint8_t f = p[i];
  const std::size_t used = i + 1;
  if (f < 0x40 || f > 0x7E) return tok_none(i);
  mods = mods_of(mods);
  // rxvt: Ctrl with the arrows.
  if (const KeyCode k = final_key(f, mods, MOD_CTRL)) return tok_key(used, k);
  switch (f) {
    // Application keypad.
    case 'M': return tok_key(used, KC_KP_ENTER);
    case 'o': return tok_key(used, KC_KP_SLASH);
    case 'j': return tok_key(used, 0x372A);
    case 'k': return tok_key(used, 0x4E2B);
    case 'm': return tok_key(used, 0x4A2D);
    case 'l': return tok_key(used, 0x4E2B);  // VT220 keypad comma, where '+' sits on a PC
    case 'n': return tok_key(used, 0x532E);
    case 'X': return tok_key(used, key_for_char('='));
    default:
      if (f >= 'p' && f <= 'y') {
        constexpr std::uint8_t kDigitScan[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                               0x4C, 0x4D, 0x47, 0x48, 0x49};
        const int digit = f - 'p';
        return tok_key(used, make_key(kDigitScan[digit], static_cast<std::uint8_t>('0' + digit)));
      }
      return tok_none(used);
  }
}

// ESC ] , ESC P, ESC _, ESC ^, ESC X: strings up to BEL or ESC \, swallowed.
Token parse_string(const std::uint8_t* p, std::size_t n, bool flush) {
  for (std::size_t i = 2; i < n; ++i) {
    if (p[i] == 0x07) return tok_none(i + 1);
    if (p[i] == ESC) {
      if (i + 1 >= n) return tok_none(flush ? n : 0);
      return tok_none(p[i + 1] == '\\' ? i + 2 : i);
    }
  }
  return tok_none(flush ? n : 0);
}

bool is_string_intro(std::uint8_t b) {
  return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

// One token at the start of p (n > 0). flush: no more bytes will come for it, so an
// unfinished token is resolved now.
Token parse_token(TermDecoder* d, const std::uint8_t* p, std::size_t n, bool flush) {
  if (p[0] != ESC) return parse_char(d, p, n, flush);
  if (n == 1) return flush ? tok_key(1, KC_ESC) : tok_none(0);
  const std::uint8_t b = p[1];
  if (b == '[') {
    if (n == 2 && flush) return tok_key(2, alt_key('['));
    return parse_csi(d, p, n, flush);
  }
  if (b == 'O') {
    if (n == 2 && flush) return tok_key(2, alt_key('O'));
    return parse_ss3(p, n, flush);
  }
  if (is_string_intro(b)) {
    if (n == 2 && flush) return tok_key(2, alt_key(b));
    return parse_string(p, n, flush);
  }
  if (b == ESC) return tok_key(1, KC_ESC);
  if (b >= 0x20 && b <= 0x7E) return tok_key(2, alt_key(b));
  if (b == 0x7F || b == 0x08) return tok_key(2, KC_ALT_BACKSPACE);
  if (b == 0x09) return tok_key(2, KC_ALT_TAB);
  if (b == 0x0D) return tok_key(2, KC_ALT_ENTER);
  if (b < 0x20) return tok_key(1, KC_ESC);
  return tok_none(1);  // Alt with a character the PC has no Alt code for: the character alone
}

void emit(TermDecoder* d, const Token& t, std::vector<TermEvent>* out) {
  switch (t.kind) {
    case TokKind::paste_start:
      d->in_paste = true;
      d->paste_len = 0;
      d->paste_refused = false;
      return;
    case TokKind::paste_end: d->in_paste = false; return;
    case TokKind::key:
      if (d->in_paste && t.key == KEY_NOT_IN_PAGE) {
        // One refusal for all the paste's characters the page lacks.
        if (!d->paste_refused) out->push_back(TermEvent{TermEventKind::paste, t.key, 0, 0, 0});
        d->paste_refused = true;
        return;
      }
      if (d->in_paste) {
        const std::uint8_t ch = key_char(t.key);
        // Only characters: a pasted newline or Esc must not act as a key.
        // What a paste holds is bounded, however much the terminal sends.
        // 0xE0 is text only where the page is not 437 (read_key makes 437's a grey key).
        const bool text = ch != CH_GREY || code_page_active() != CODE_PAGE_DEFAULT;
        if (ch >= 0x20 && ch != 0x7F && text && t.key == key_for_char(ch) &&
            d->paste_len + t.used <= TERM_PASTE_MAX) {
          d->paste_len += t.used;
          out->push_back(TermEvent{TermEventKind::paste, t.key, 0, 0, 0});
        }
        return;
      }
      out->push_back(TermEvent{TermEventKind::key, t.key, 0, 0, 0});
      return;
    case TokKind::release:
      if (!d->in_paste)
        out->push_back(TermEvent{TermEventKind::release, 0, t.button, t.col, t.row});
      return;
    case TokKind::wheel:
      if (!d->in_paste) out->push_back(TermEvent{TermEventKind::wheel, t.key, 0, 0, 0});
      return;
    case TokKind::mode:
      out->push_back(TermEvent{TermEventKind::mode, 0, t.button, t.col, 0});
      return;
    case TokKind::keyboard:
      out->push_back(TermEvent{TermEventKind::keyboard, 0, 0, t.col, 0});
      return;
    case TokKind::attributes:
      out->push_back(TermEvent{TermEventKind::attributes, 0, 0, 0, 0});
      return;
    default: return;
  }
}

void drop_front(TermDecoder* d, std::size_t k) {
  std::memmove(d->seq, d->seq + k, d->seq_len - k);
  d->seq_len -= k;
}

void process(TermDecoder* d, bool flush, std::vector<TermEvent>* out) {
  while (d->seq_len > 0) {
    const Token t = parse_token(d, d->seq, d->seq_len, flush);
    if (t.used == 0) return;
    emit(d, t, out);
    drop_front(d, std::min(t.used, d->seq_len));
  }
}

// The end of a swallowed overlong sequence; false when b is still part of it.
bool discard_ends(TermDecoder* d, std::uint8_t b, bool* reprocess) {
  *reprocess = false;
  switch (d->discard) {
    case TermDiscard::csi:
      if (b >= 0x40 && b <= 0x7E) return true;
      if (b < 0x20 || b >= 0x7F) {
        *reprocess = true;
        return true;
      }
      return false;
    case TermDiscard::string:
      if (b == 0x07) return true;
      if (b == ESC) d->discard = TermDiscard::string_esc;
      return false;
    case TermDiscard::string_esc:
      if (b == '\\') return true;
      *reprocess = true;
      return true;
    default: return true;
  }
}

// A lone ESC waits the Esc delay; a begun sequence waits for each next byte; either waits
// longer where it may be a reply.
std::uint64_t token_deadline(const TermDecoder* d) {
  if (d->in_paste) return d->paste_last_ms + TERM_PASTE_IDLE_MS;
  unsigned gap = d->seq_len == 1 && d->discard == TermDiscard::none
                     ? d->esc_delay_ms
                     : std::max(d->esc_delay_ms, TERM_SEQ_GAP_MS);
  if (d->seq_reply) gap = std::max(gap, TERM_REPLY_GAP_MS);
  return d->seq_last_ms + gap;
}

// b keeps the held token a possible reply to the device's queries (ESC [ ? digits ; $, then
// the final of a mode, keyboard or attributes answer).
bool reply_continues(const TermDecoder* d, std::uint8_t b) {
  if (d->seq_len == 1) return b == '[';
  if (d->seq[1] != '[') return false;
  if (d->seq_len == 2) return b == '?';
  return d->seq[2] == '?' &&
         ((b >= '0' && b <= '9') || b == ';' || b == '$' || b == 'y' || b == 'u' || b == 'c');
}

// The held token outlived the wait a key's bytes get only because it might be a reply, and b
// shows it is none: it is resolved as it would have been at that wait's end.
void resolve_if_no_reply(TermDecoder* d, std::uint8_t b, std::uint64_t now_ms,
                         std::vector<TermEvent>* out) {
  if (d->seq_len == 0 || !d->seq_reply || d->in_paste || reply_continues(d, b)) return;
  const unsigned gap =
      d->seq_len == 1 ? d->esc_delay_ms : std::max(d->esc_delay_ms, TERM_SEQ_GAP_MS);
  if (now_ms >= d->seq_last_ms + gap) process(d, true, out);
}

// A new token begins with a byte that arrived at now_ms.
void token_begins(TermDecoder* d, std::uint64_t now_ms) {
  d->seq_start_ms = now_ms;
  d->seq_reply = now_ms < d->reply_until_ms;
}

}  // namespace

void term_decoder_init(TermDecoder* d, unsigned esc_delay_ms, bool utf8) {
  *d = TermDecoder{};
  d->esc_delay_ms = std::min(esc_delay_ms, TERM_ESC_DELAY_MAX_MS);
  d->utf8 = utf8;
  for (std::size_t i = 0; i < TERM_CHARSET_HIGH; ++i)
    d->charset_high[i] = static_cast<char32_t>(0x80 + i);
  d->discard = TermDiscard::none;
  d->x10_button = -1;
}

void term_decoder_set_charset(TermDecoder* d, const char32_t* high) {
  std::copy(high, high + TERM_CHARSET_HIGH, d->charset_high);
}

void term_decoder_tick(TermDecoder* d, std::uint64_t now_ms, std::vector<TermEvent>* out) {
  if ((d->seq_len > 0 || d->discard != TermDiscard::none) && now_ms >= token_deadline(d)) {
    d->discard = TermDiscard::none;
    process(d, true, out);
  }
  if (d->in_paste && now_ms >= d->paste_last_ms + TERM_PASTE_IDLE_MS) d->in_paste = false;
}

void term_decoder_feed(TermDecoder* d, const std::uint8_t* bytes, std::size_t n,
                       std::uint64_t now_ms, std::vector<TermEvent>* out) {
  term_decoder_tick(d, now_ms, out);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    if (d->discard != TermDiscard::none) {
      d->seq_last_ms = now_ms;
      bool reprocess = false;
      if (!discard_ends(d, b, &reprocess)) continue;
      d->discard = TermDiscard::none;
      if (!reprocess) continue;
    }
    if (d->seq_len == TERM_SEQ_MAX) {
      // Overlong: only an escape sequence gets here; swallow it up to its end.
      d->discard = is_string_intro(d->seq[1]) ? TermDiscard::string : TermDiscard::csi;
      d->seq_len = 0;
      --i;
      continue;
    }
    resolve_if_no_reply(d, b, now_ms, out);
    if (d->seq_len == 0) token_begins(d, now_ms);
    d->seq_last_ms = now_ms;
    d->seq[d->seq_len++] = b;
    const std::size_t held = d->seq_len;
    process(d, false, out);
    // What is left after a finished token came with this byte: its delay starts now.
    if (d->seq_len > 0 && d->seq_len < held) token_begins(d, now_ms);
    if (d->in_paste) d->paste_last_ms = now_ms;
  }
}

void term_decoder_expect_reply(TermDecoder* d, std::uint64_t until_ms) {
  d->reply_until_ms = until_ms;
}

bool term_decoder_deadline(const TermDecoder* d, std::uint64_t* at_ms) {
  if (d->seq_len > 0 || d->discard != TermDiscard::none) {
    *at_ms = token_deadline(d);
    return true;
  }
  if (d->in_paste) {
    *at_ms = d->paste_last_ms + TERM_PASTE_IDLE_MS;
    return true;
  }
  return false;
}

unsigned term_esc_delay(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return TERM_ESC_DELAY_DEFAULT_MS;
  char* end = nullptr;
  const unsigned long v = std::strtoul(escdelay, &end, 10);
  if (*end != '\0' || escdelay[0] == '-') return TERM_ESC_DELAY_DEFAULT_MS;
  return static_cast<unsigned>(std::min<unsigned long>(v, TERM_ESC_DELAY_MAX_MS));
}

}  // namespace textui
