// Key codes of a US-layout enhanced keyboard, and key names.
#include <textui/platform/keys.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <textui/platform/ascii.h>

namespace textui {

namespace {

// Scan codes of the US layout for ASCII 0x20-0x7E (shifted and plain characters share a key).
constexpr std::uint8_t ascii_scan(std::uint8_t ch) {
  // Both tables are walked with one index, so a character and its shifted partner must sit at the
  // same place and the rows must have equal lengths. 'A' is found at row 2, index 0, and gives
  // 0x1E, as 'a' does.
  constexpr const char* rows[] = {
      "`1234567890-=",  // 0x29, then 0x02-0x0D
      "qwertyuiop[]",   // 0x10-0x1B
      "asdfghjkl;'",    // 0x1E-0x28
      "zxcvbnm,./",     // 0x2C-0x35
  };
  constexpr const char* shifted[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
  // The first row starts at 0x01 because the backquote takes index 0 and is answered apart with
  // 0x29: '1' at index 1 then gives 0x02 and '=' at index 12 gives 0x0D.
  constexpr std::uint8_t first[] = {0x01, 0x10, 0x1E, 0x2C};
  if (ch == ' ') return 0x39;
  // This key's code lies between the third and the fourth row and would break either run, so it is
  // answered before the search.
  if (ch == '\\' || ch == '|') return 0x2B;
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      if (rows[r][i] == ch || shifted[r][i] == ch) {
        if (r == 0 && i == 0) return 0x29;
        return static_cast<std::uint8_t>(first[r] + i);
      }
    }
  }
  return 0;
}

// The name is a bare pointer, so it must point to something that lives as long as the table; the
// entries use string literals.
struct NamedKey {
  const char* name;
  KeyCode code;
};

// Order matters where two entries share a code: key_name returns the first match, so the preferred
// name goes first. The names themselves must differ, or key_by_name would not reach the later one.
std::vector<NamedKey> build_names() {
  std::vector<NamedKey> t = {
      {"Esc", KC_ESC},
      {"Backspace", KC_BACKSPACE},
      {"Tab", KC_TAB},
      {"Shift-Tab", KC_SHIFT_TAB},
      {"Enter", KC_ENTER},
      {"Space", KC_SPACE},
      {"Ctrl-Enter", 0x1C0A},
      {"Alt-Enter", 0x1C00},
      {"Ctrl-Backspace", 0x0E7F},
      {"Alt-Backspace", 0x0E00},
      {"Alt-Esc", 0x0100},
      {"Ctrl-Tab", 0x9400},
      {"Alt-Tab", 0xA500},
      {"Ctrl-@", 0x0300},
      {"Ctrl-\\", 0x2B1C},
      {"Ctrl-]", 0x1B1D},
      {"Ctrl-^", 0x071E},
      {"Ctrl-_", 0x0C1F},
      {"KP-Enter", KC_KP_ENTER},
      {"Ctrl-KP-Enter", 0xE00A},
      {"KP-/", KC_KP_SLASH},
      {"KP-*", 0x372A},
      {"KP--", 0x4A2D},
      {"KP-+", 0x4E2B},
      {"KP-5", 0x4C00},
      {"Mouse-Left", KEY_MOUSE_LEFT},
      {"Mouse-Right", KEY_MOUSE_RIGHT},
      {"Not-In-Page", KEY_NOT_IN_PAGE},
      // F11 and F12 after the console's normalisation.
      {"F11(norm)", make_key(SCAN_F11, 0)},
      {"F12(norm)", make_key(SCAN_F12, 0)},
      {"F11", KC_F11},
      {"F12", KC_F12},
      {"Shift-F11", KC_SHIFT_F11},
      {"Shift-F12", KC_SHIFT_F12},
      {"Ctrl-F11", KC_CTRL_F11},
      {"Ctrl-F12", KC_CTRL_F12},
      {"Alt-F11", KC_ALT_F11},
      {"Alt-F12", KC_ALT_F12},
  };
  static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  static const char* const kShiftF[] = {"Shift-F1", "Shift-F2", "Shift-F3", "Shift-F4",
                                        "Shift-F5", "Shift-F6", "Shift-F7", "Shift-F8",
                                        "Shift-F9", "Shift-F10"};
  static const char* const kCtrlF[] = {"Ctrl-F1", "Ctrl-F2", "Ctrl-F3", "Ctrl-F4", "Ctrl-F5",
                                       "Ctrl-F6", "Ctrl-F7", "Ctrl-F8", "Ctrl-F9", "Ctrl-F10"};
  static const char* const kAltF[] = {"Alt-F1", "Alt-F2", "Alt-F3", "Alt-F4", "Alt-F5",
                                      "Alt-F6", "Alt-F7", "Alt-F8", "Alt-F9", "Alt-F10"};
  // Each shift state has its own unbroken run of ten scan codes: plain 0x3B-0x44, Shift 0x54-0x5D,
  // Ctrl 0x5E-0x67, Alt 0x68-0x71. F11 and F12 lie outside these runs and are listed singly above.
  for (int i = 0; i < 10; ++i) {
    const auto u = static_cast<std::uint8_t>(i);
    t.push_back({kF[i], make_key(static_cast<std::uint8_t>(0x3B + u), 0)});
    t.push_back({kShiftF[i], make_key(static_cast<std::uint8_t>(0x54 + u), 0)});
    t.push_back({kCtrlF[i], make_key(static_cast<std::uint8_t>(0x5E + u), 0)});
    t.push_back({kAltF[i], make_key(static_cast<std::uint8_t>(0x68 + u), 0)});
  }
  // Cursor keys: keypad form (character 0) and grey form (character 0xE0); with Ctrl; with
  // Alt (grey keys only, character 0).
  struct Nav {
    const char* plain;
    const char* grey;
    std::uint8_t scan;
    const char* ctrl;
    const char* grey_ctrl;
    std::uint8_t ctrl_scan;
    const char* alt;
    std::uint8_t alt_scan;
  };
  static const Nav kNav[] = {
      {"Home", "Grey-Home", SCAN_HOME, "Ctrl-Home", "Grey-Ctrl-Home", 0x77, "Alt-Home", 0x97},
      {"Up", "Grey-Up", SCAN_UP, "Ctrl-Up", "Grey-Ctrl-Up", 0x8D, "Alt-Up", 0x98},
      {"PgUp", "Grey-PgUp", SCAN_PGUP, "Ctrl-PgUp", "Grey-Ctrl-PgUp", 0x84, "Alt-PgUp", 0x99},
      {"Left", "Grey-Left", SCAN_LEFT, "Ctrl-Left", "Grey-Ctrl-Left", 0x73, "Alt-Left", 0x9B},
      {"Right", "Grey-Right", SCAN_RIGHT, "Ctrl-Right", "Grey-Ctrl-Right", 0x74, "Alt-Right", 0x9D},
      {"End", "Grey-End", SCAN_END, "Ctrl-End", "Grey-Ctrl-End", SCAN_CTRL_END, "Alt-End", 0x9F},
      {"Down", "Grey-Down", SCAN_DOWN, "Ctrl-Down", "Grey-Ctrl-Down", 0x91, "Alt-Down", 0xA0},
      {"PgDn", "Grey-PgDn", SCAN_PGDN, "Ctrl-PgDn", "Grey-Ctrl-PgDn", 0x76, "Alt-PgDn", 0xA1},
      {"Ins", "Grey-Ins", SCAN_INS, "Ctrl-Ins", "Grey-Ctrl-Ins", 0x92, "Alt-Ins", 0xA2},
      {"Del", "Grey-Del", SCAN_DEL, "Ctrl-Del", "Grey-Ctrl-Del", 0x93, "Alt-Del", 0xA3},
  };
  // Every row gives five entries. Keypad and grey keys share a scan code and differ only in the
  // character byte, while Ctrl and Alt bring scan codes of their own that follow no formula, hence
  // the table.
  for (const Nav& n : kNav) {
    t.push_back({n.plain, make_key(n.scan, 0)});
    t.push_back({n.grey, make_key(n.scan, CH_GREY)});
    t.push_back({n.ctrl, make_key(n.ctrl_scan, 0)});
    t.push_back({n.grey_ctrl, make_key(n.ctrl_scan, CH_GREY)});
    t.push_back({n.alt, make_key(n.alt_scan, 0)});
  }
  static const char* const kAltLetter[] = {
      "Alt-A", "Alt-B", "Alt-C", "Alt-D", "Alt-E", "Alt-F", "Alt-G", "Alt-H", "Alt-I",
      "Alt-J", "Alt-K", "Alt-L", "Alt-M", "Alt-N", "Alt-O", "Alt-P", "Alt-Q", "Alt-R",
      "Alt-S", "Alt-T", "Alt-U", "Alt-V", "Alt-W", "Alt-X", "Alt-Y", "Alt-Z"};
  static const char* const kCtrlLetter[] = {
      "Ctrl-A", "Ctrl-B", "Ctrl-C", "Ctrl-D", "Ctrl-E", "Ctrl-F", "Ctrl-G", "Ctrl-H", "Ctrl-I",
      "Ctrl-J", "Ctrl-K", "Ctrl-L", "Ctrl-M", "Ctrl-N", "Ctrl-O", "Ctrl-P", "Ctrl-Q", "Ctrl-R",
      "Ctrl-S", "Ctrl-T", "Ctrl-U", "Ctrl-V", "Ctrl-W", "Ctrl-X", "Ctrl-Y", "Ctrl-Z"};
  // The index picks both the name and the letter, so the two name lists must stay in alphabetical
  // order. For i = 0 they get 0x1E00 (Alt-A) and 0x1E01 (Ctrl-A).
  for (int i = 0; i < 26; ++i) {
    t.push_back({kAltLetter[i], key_alt(static_cast<char>('a' + i))});
    t.push_back({kCtrlLetter[i], key_ctrl_letter(static_cast<char>('a' + i))});
  }
  static const char* const kAltDigit[] = {"Alt-0", "Alt-1", "Alt-2", "Alt-3", "Alt-4",
                                          "Alt-5", "Alt-6", "Alt-7", "Alt-8", "Alt-9"};
  for (int i = 0; i < 10; ++i) t.push_back({kAltDigit[i], key_alt(static_cast<char>('0' + i))});
  return t;
}

// Built on the first call and constant from then on, so the name pointers and references taken
// from it stay valid.
const std::vector<NamedKey>& names() {
  static const std::vector<NamedKey> t = build_names();
  return t;
}

bool parse_hex(std::string_view s, KeyCode* out) {
  // Three to six characters mean one to four digits after the prefix, so the value is at most
  // 0xFFFF, one scan byte and one character byte. "0x" alone is refused.
  if (s.size() < 3 || s.size() > 6 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
  const char* end = s.data() + s.size();
  unsigned v = 0;
  const auto [stop, error] = std::from_chars(s.data() + 2, end, v, 16);
  if (error != std::errc{} || stop != end) return false;
  *out = static_cast<KeyCode>(v);
  return true;
}

}  // namespace

KeyCode key_for_char(std::uint8_t ch) {
  // These go before the ranges below because Backspace, Tab and Enter are also the characters of
  // Ctrl-H, Ctrl-I and Ctrl-M; without their cases they would come out as those letter keys.
  switch (ch) {
    case CH_ENTER: return KC_ENTER;
    case CH_ESC: return KC_ESC;
    case CH_BACKSPACE: return KC_BACKSPACE;
    case CH_TAB: return KC_TAB;
    case 0x00: return 0x0300;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return 0x0E7F;
    default: break;
  }
  // 0x01 becomes 'a' and 0x1A becomes 'z', so 0x03 is looked up as 'c' and gives 0x2E03.
  if (ch >= 0x01 && ch <= 0x1A) return key_ctrl_letter(static_cast<char>('a' + ch - 1));
  if (ch >= 0x20 && ch <= 0x7E) return make_key(ascii_scan(ch), ch);
  // Only 0x80-0xFF get this far. No key of the US layout types them, so the scan byte is 0 and the
  // character alone identifies them.
  return make_key(0, ch);
}

// Alt codes carry the character 0, so only the scan byte tells them apart. Anything but an ASCII
// letter or digit returns 0.
KeyCode key_alt(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (ascii_is_letter(u)) return make_key(ascii_scan(ascii_lower(u)), 0);
  // The digits run in keyboard order, with 0 after 9: '1' gives 0x78, '9' gives 0x80, and '0'
  // takes the next one, 0x81.
  if (c == '0') return 0x8100;
  if (c >= '1' && c <= '9') return make_key(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
  return 0;
}

KeyCode key_ctrl_letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (!ascii_is_letter(u)) return 0;
  const std::uint8_t lower = ascii_lower(u);
  // The low five bits of a letter are its control character: 'c' is 0x63, which leaves 0x03.
  // Folding first makes 'C' and 'c' give the same code; a non-letter has already returned 0.
  return make_key(ascii_scan(lower), static_cast<std::uint8_t>(lower & 0x1F));
}

// Tries the table, then a quoted character, then hex; key_by_name reads each of these forms back
// to the same code.
std::string key_name(KeyCode k) {
  for (const NamedKey& n : names()) {
    if (n.code == k) return n.name;
  }
  const std::uint8_t ch = key_char(k);
  // The comparison makes sure the quoted form stands for this very code. 0x1E61 is shown as 'a',
  // but 0x0061 has another scan byte and falls through to hex.
  if (ch > 0x20 && ch < 0x7F && key_for_char(ch) == k)
    return std::string{'\'', static_cast<char>(ch), '\''};
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(k));
  return buf;
}

bool key_by_name(std::string_view name, KeyCode* out) {
  KeyCode k = 0;
  bool found = false;
  // One byte is taken as the character it types, and case counts: a is 0x1E61 and A is 0x1E41.
  // Names with several characters are looked up further down.
  if (name.size() == 1) {
    k = key_for_char(static_cast<std::uint8_t>(name[0]));
    found = true;
  } else if (name.size() == 3 && name[0] == '\'' && name[2] == '\'') {
    k = key_for_char(static_cast<std::uint8_t>(name[1]));
    found = true;
  } else if (parse_hex(name, &k)) {
    found = true;
  } else {
    for (const NamedKey& n : names()) {
      if (name == n.name) {
        k = n.code;
        found = true;
        break;
      }
    }
    // A second pass, ignoring case, runs only if no name matched exactly, so an exact spelling
    // wins over an earlier entry that differs in case alone. It finds Ctrl-A for "ctrl-a".
    for (const NamedKey& n : names()) {
      if (found) break;
      if (ascii_same_ignoring_case(name, n.name)) {
        k = n.code;
        found = true;
      }
    }
  }
  // On failure out is left untouched. It may be null when only the existence of the name matters.
  if (found && out != nullptr) *out = k;
  return found;
}

}  // namespace textui
