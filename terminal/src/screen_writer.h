// The terminal writer: keeps what the terminal shows (cells, its SGR state, its cursor) and
// turns the next frame of PC cells into the fewest bytes that make the terminal show it. Pure:
// the capabilities come in as strings and formatters, the bytes go out in a string.
#pragma once

#include <textui/platform/screen.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace textui {

// A parameterised capability formatted for its parameters (terminfo's tiparm in the device);
// empty when the terminal has none.
using CapFormat = std::function<std::string(int, int)>;

// What the writer may send, as the terminal's description gives it (padding removed).
struct WriterCaps {
  CapFormat cup;       // row, column (0-based)
  CapFormat hpa, vpa;  // column / row
  CapFormat cuf, cub;  // columns right / left
  CapFormat cud, cuu;  // rows down / up
  CapFormat ech;       // erase this many characters
  CapFormat rep;       // character, count
  CapFormat setaf, setab;
  std::string home, cr, cuf1, cub1, cud1, cuu1;
  std::string el, clear, civis, cnorm;
  std::string sgr0, bold, blink, rev, smul, dim;
  std::string smacs, rmacs, acsc;
  int colors = 0;     // 0: none
  bool bce = false;   // erasing fills with the current background
  bool am = true;     // the last column wraps
  bool xenl = false;  // ...only at the next character (no scroll at the bottom right)
  bool utf8 = true;   // the code page's glyphs as UTF-8; otherwise in native, else ASCII
                      // and the line set through acsc
  // Where the terminal's charset is not UTF-8: each byte's glyph in it (empty: it lacks it);
  // no entries at all in UTF-8, where it would be 8 KiB of empty strings in every copy.
  std::vector<std::string> native;
};

// Where the terminal's cursor goes at the end of a frame (0-based cell).
struct WriterCursor {
  int row = 0, col = 0;
  bool visible = false;  // shown there
  bool place = false;    // hidden, but moved onto its row, into the run of cells in its
                         // cell's colours (a screen reader follows it)
};

// How the writer drives the terminal's SGR: one combined sequence, or the capabilities
// one by one where the description does not give plain SGR sequences.
struct WriterSgr {
  int fg = -1, bg = -1;  // ANSI colour, -1 the terminal's default
  bool bold = false, blink = false, rev = false, ul = false, dim = false;
};

struct WriterGlyph {
  std::string bytes;
  bool acs = false;  // drawn in the alternate character set
};

// The colours a cell can take: the sixteen of the PC, as ANSI numbers 0-15.
inline constexpr int WRITER_COLOURS = 16;

struct ScreenWriter {
  WriterCaps caps;
  int cols = 0, rows = 0;  // the terminal's size
  WriterGlyph glyphs[256];
  bool combine_sgr = false;  // every SGR capability is a plain CSI ... m
  // The SGR parameters of the sixteen colours a PC attribute names, by ANSI number.
  std::string fg_param[WRITER_COLOURS], bg_param[WRITER_COLOURS];
  std::string bold_param, blink_param, rev_param, ul_param, dim_param;
  // Cells carry monochrome styles (MONO_* bits) in place of PC attributes.
  bool mono = false;
  // The terminal as the writer last left it; attr SHOWN_UNKNOWN: redraw.
  std::vector<std::uint16_t> shown_attr;
  std::vector<std::uint8_t> shown_ch;
  bool sgr_known = false;
  WriterSgr sgr;
  bool acs_on = false;
  int cur_row = -1, cur_col = -1;  // -1: not known
  int cursor_shown = -1;           // -1 not known, 0 hidden, 1 shown
  bool clear_next = true;
};

// An attribute no cell has: the terminal's content there is not known.
inline constexpr std::uint16_t WRITER_UNKNOWN = 0x100;
// An attribute no cell has: erased in the terminal's default colours.
inline constexpr std::uint16_t WRITER_DEFAULT = 0x200;

// writer_init: a writer for a terminal of cols x rows whose state is not known; the first
// frame clears it.
void writer_init(ScreenWriter* w, const WriterCaps& caps, int cols, int rows);
// writer_glyphs: what each cell byte is sent as, for the active code page and the terminal's
// charset (caps.native); the next frame redraws every cell.
void writer_glyphs(ScreenWriter* w);
// writer_resize: the terminal's size changed; the next frame clears and redraws.
void writer_resize(ScreenWriter* w, int cols, int rows);
// writer_invalidate: the terminal may show anything (resumed, Ctrl-L); the next frame clears
// and redraws, and sets the SGR state and the cursor again.
void writer_invalidate(ScreenWriter* w);
// writer_frame: appends to out the bytes that make the terminal show cells (width x height,
// row-major; what lies beyond the terminal is left out) with the cursor as given.
void writer_frame(ScreenWriter* w, const Cell* cells, int width, int height,
                  const WriterCursor& cursor, std::string* out);
// writer_sgr_for: the SGR state an attribute maps to on the writer's terminal.
WriterSgr writer_sgr_for(const ScreenWriter* w, std::uint8_t attr);
// writer_strip_padding: a capability without its $<...> delays.
std::string writer_strip_padding(const std::string& cap);

}  // namespace textui
