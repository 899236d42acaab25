// PC colours, CP437 fallbacks, cursor shapes and settings for the terminal device.
#include "term_map.h"

#include <textui/platform/screen.h>

#include <cstdlib>
#include <cstring>

namespace textui {

// The PC keeps blue in bit 0 and red in bit 2, ANSI the reverse, so the table swaps those two bits
// and bit 3 is carried over as 8: 12 becomes 1 + 8 = 9. Bits above the low four are ignored.
int pc_to_ansi(int pc) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + ((pc & 8) != 0 ? 8 : 0);
}

// The result is a key into the terminal's acsc string, not the byte to send; 0 means the line set
// has nothing for ch. Double and mixed lines fold onto the single-line shape, so distinct bytes
// can share a key.
char cp437_acs(std::uint8_t ch) {
  switch (ch) {
    case 0xB3:
    case 0xBA: return 'x';
    case 0xC4:
    case 0xCD: return 'q';
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6: return 'l';
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7: return 'k';
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3: return 'm';
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD: return 'j';
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7: return 't';
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6: return 'u';
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2: return 'w';
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0: return 'v';
    case 0xC5:
    case 0xCE:
    case 0xD8:
    case 0xD7: return 'n';
    case 0xB0:
    case 0xB1:
    case 0xB2: return 'a';
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF: return '0';
    case 0x18:
    case 0x1E: return '-';
    case 0x19:
    case 0x1F: return '.';
    case 0x1A:
    case 0x10: return '+';
    case 0x1B:
    case 0x11: return ',';
    case 0x04: return '`';
    case 0x07:
    case 0xF9:
    case 0xFA:
    case 0xFE: return '~';
    case 0xF8: return 'f';
    case 0xF1: return 'g';
    case 0xF3: return 'y';
    case 0xF2: return 'z';
    case 0xE3: return '{';
    case 0x9C: return '}';
    default: return 0;
  }
}

char cp437_ascii(std::uint8_t ch) {
  // One character stands for each byte, so columns stay aligned; a string must keep its length
  // when edited, as it is indexed without a check.
  static constexpr char kLow[] = " @@v*+^*#o#mfdd*><|!PS_|^v><L-^v";
  static constexpr char kHigh[] =
      "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 0x80-0x9F
      "aiounNao?--42!<>###||||++||+++++"   // 0xA0-0xBF
      "+--+-+||++--|-+----++++++++#####"   // 0xC0-0xDF
      "aBGpSsutFTOd8fen=+><||/~o..vn2# ";  // 0xE0-0xFF
  if (ch < 0x20) return kLow[ch];
  if (ch < 0x7F) return static_cast<char>(ch);
  if (ch == 0x7F) return '^';
  return kHigh[ch - 0x80];
}

CursorLook cursor_look(std::uint8_t start, std::uint8_t end) {
  if ((start & 0x20) != 0) return CursorLook::hidden;
  const int s = start & 0x1F, e = end & 0x1F;
  return (s > e || e - s >= 2) ? CursorLook::block : CursorLook::underline;
}

// Only the start of the name is compared, case included, so xterm-256color matches; the dash in
// "st-" keeps other names beginning with st from matching.
bool term_is_xterm_like(const char* term) {
  if (term == nullptr) return false;
  static const char* const kPrefixes[] = {"xterm", "screen",  "tmux",    "rxvt",      "putty",
                                          "gnome", "konsole", "vte",     "alacritty", "kitty",
                                          "foot",  "st-",     "wezterm", "iterm"};
  for (const char* p : kPrefixes) {
    if (std::strncmp(term, p, std::strlen(p)) == 0) return true;
  }
  return false;
}

bool term_is_linux_console(const char* term) {
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

}  // namespace textui
