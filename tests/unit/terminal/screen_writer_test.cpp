// The terminal writer: the bytes it sends for frames, checked exactly where the choice matters
// and, for random frames, by playing them on a model terminal.
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>
#include <textui/platform/cp437.h>
#include <textui/platform/screen.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "screen_writer.h"
#include "term_colour.h"

namespace textui {
namespace {

std::string num(int n) { return std::to_string(n); }

CapFormat csi1(const char* final, int add = 0) {
  return [final, add](int a, int) { return "\x1b[" + num(a + add) + final; };
}

// Capability sets as the three kinds of terminal describe themselves (padding removed).
WriterCaps xterm_caps() {
  WriterCaps c;
  c.cup = [](int r, int col) { return "\x1b[" + num(r + 1) + ";" + num(col + 1) + "H"; };
  c.hpa = csi1("G", 1);
  c.vpa = csi1("d", 1);
  c.cuf = csi1("C");
  c.cub = csi1("D");
  c.cud = csi1("B");
  c.cuu = csi1("A");
  c.ech = csi1("X");
  c.rep = [](int ch, int n) {
    return std::string(1, static_cast<char>(ch)) + "\x1b[" + num(n - 1) + "b";
  };
  c.setaf = [](int n, int) {
    return "\x1b[" + (n < 8 ? "3" + num(n) : n < 16 ? "9" + num(n - 8) : "38;5;" + num(n)) + "m";
  };
  c.setab = [](int n, int) {
    return "\x1b[" + (n < 8 ? "4" + num(n) : n < 16 ? "10" + num(n - 8) : "48;5;" + num(n)) + "m";
  };
  c.home = "\x1b[H";
  c.cr = "\r";
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cud1 = "\n";
  c.cuu1 = "\x1b[A";
  c.el = "\x1b[K";
  c.clear = "\x1b[H\x1b[2J";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.sgr0 = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.colors = 256;
  c.bce = c.am = c.xenl = true;
  return c;
}

WriterCaps linux_caps() {
  WriterCaps c = xterm_caps();
  c.rep = nullptr;
  c.setaf = [](int n, int) { return "\x1b[3" + num(n) + "m"; };
  c.setab = [](int n, int) { return "\x1b[4" + num(n) + "m"; };
  c.clear = "\x1b[H\x1b[J";
  c.civis = "\x1b[?25l\x1b[?1c";
  c.cnorm = "\x1b[?25h\x1b[?0c";
  c.sgr0 = "\x1b[m\x0f";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  c.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.colors = 8;
  return c;
}

WriterCaps vt100_caps() {
  // xterm's motions without the column/row, erase and repeat forms; no colours, no bce.
  WriterCaps c = xterm_caps();
  c.hpa = c.vpa = c.ech = c.rep = c.setaf = c.setab = nullptr;
  c.civis = c.cnorm = "";
  c.clear = "\x1b[H\x1b[J";
  c.sgr0 = "\x1b[m\x0f";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  c.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.colors = 0;
  c.bce = false;
  c.utf8 = false;
  return c;
}

// A terminal as xterm, the Linux console and a VT100 behave for what the writer sends:
// cursor motion, pending wrap, erasing with the background, repeat, SGR, the line set.
struct ModelTerm {
  struct Cell {
    std::string glyph = " ";
    bool acs = false;
    WriterSgr sgr;  // fg unused for an erased cell
  };
  int cols, rows;
  bool bce;
  std::vector<Cell> cells;
  int row = 0, col = 0;
  bool wrap = false, acs = false, visible = true;
  WriterSgr sgr;
  std::string last;
  std::string error;

  ModelTerm(int c, int r, bool bce_) : cols(c), rows(r), bce(bce_), cells(c * r) {}

  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }

  void erase(int r, int c) {
    Cell e;
    e.sgr.bg = bce ? sgr.bg : -1;
    at(r, c) = e;
  }

  void put(const std::string& g) {
    if (wrap) {
      wrap = false;
      col = 0;
      if (++row == rows) {
        error += "scrolled; ";
        row = rows - 1;
      }
    }
    Cell& cell = at(row, col);
    cell.glyph = g;
    cell.acs = acs;
    cell.sgr = sgr;
    last = g;
    if (col == cols - 1)
      wrap = true;
    else
      ++col;
  }

  void sgr_params(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0)
        sgr = WriterSgr{};
      else if (v == 1)
        sgr.bold = true;
      else if (v == 5)
        sgr.blink = true;
      else if (v == 7)
        sgr.rev = true;
      else if (v >= 30 && v <= 37)
        sgr.fg = v - 30;
      else if (v >= 40 && v <= 47)
        sgr.bg = v - 40;
      else if (v >= 90 && v <= 97)
        sgr.fg = v - 90 + 8;
      else if (v >= 100 && v <= 107)
        sgr.bg = v - 100 + 8;
      else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (v == 38 ? sgr.fg : sgr.bg) = p[i + 2];
        i += 2;
      } else
        error += "SGR " + num(v) + "; ";
    }
  }

  void csi(char marker, const std::vector<int>& p, char final) {
    const int a = p.empty() || p[0] == 0 ? 1 : p[0];
    const int b = p.size() < 2 || p[1] == 0 ? 1 : p[1];
    if (marker == '?') {
      for (int v : p) {
        if (v == 25)
          visible = final == 'h';
        else if (v != 12 && !(final == 'c'))
          error += "mode " + num(v) + "; ";
      }
      return;
    }
    if (final != 'm' && final != 'b' && final != 'X' && final != 'K') wrap = false;
    switch (final) {
      case 'H':
        row = std::min(a, rows) - 1;
        col = std::min(b, cols) - 1;
        break;
      case 'G': col = std::min(a, cols) - 1; break;
      case 'd': row = std::min(a, rows) - 1; break;
      case 'A': row = std::max(row - a, 0); break;
      case 'B': row = std::min(row + a, rows - 1); break;
      case 'C': col = std::min(col + a, cols - 1); break;
      case 'D': col = std::max(col - a, 0); break;
      case 'K':
        for (int c = col; c < cols; ++c) erase(row, c);
        wrap = false;
        break;
      case 'X':
        for (int c = col; c < std::min(col + a, cols); ++c) erase(row, c);
        wrap = false;
        break;
      case 'J': {
        const int mode = p.empty() ? 0 : p[0];
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c)
            if (mode == 2 || r > row || (r == row && c >= col)) erase(r, c);
        break;
      }
      case 'b':
        for (int i = 0; i < a; ++i) put(last);
        break;
      case 'm': sgr_params(p.empty() ? std::vector<int>{0} : p); break;
      default: error += std::string("CSI ") + final + "; ";
    }
  }

  void play(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
        std::size_t j = i + 2;
        char marker = 0;
        if (j < s.size() && s[j] == '?') marker = s[j++];
        std::vector<int> p;
        int v = 0;
        bool digits = false;
        for (; j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';');
             ++j) {
          if (s[j] == ';') {
            p.push_back(v);
            v = 0;
            digits = false;
          } else {
            v = v * 10 + (s[j] - '0');
            digits = true;
          }
        }
        if (digits || !p.empty()) p.push_back(v);
        if (j >= s.size()) {
          error += "cut sequence; ";
          return;
        }
        csi(marker, p, s[j]);
        i = j + 1;
      } else if (b == 0x1b && i + 2 < s.size() && s[i + 1] == '(') {
        acs = s[i + 2] == '0';
        i += 3;
      } else if (b == 0x1b) {
        error += "ESC " + std::string(1, s[i + 1]) + "; ";
        i += 2;
      } else if (b == '\r') {
        col = 0, wrap = false, ++i;
      } else if (b == '\n') {
        wrap = false, ++i;
        if (++row == rows) error += "scrolled; ", row = rows - 1;
      } else if (b == '\b') {
        if (col > 0) --col;
        wrap = false, ++i;
      } else if (b == 0x0e || b == 0x0f) {
        acs = b == 0x0e, ++i;
      } else if (b < 0x20) {
        error += "control " + num(b) + "; ";
        ++i;
      } else {
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        put(s.substr(i, len));
        i += len;
      }
    }
  }
};

struct Fixture {
  ScreenWriter w;
  int width, height;
  std::vector<Cell> cells;
  Fixture(const WriterCaps& caps, int cols, int rows, int width_ = 0, int height_ = 0)
      : width(width_ ? width_ : cols),
        height(height_ ? height_ : rows),
        cells(static_cast<std::size_t>(width * height), Cell{' ', 0x07}) {
    writer_init(&w, caps, cols, rows);
  }
  void put(int row, int col, const char* text, std::uint8_t attr) {
    for (int i = 0; text[i] != '\0' && col + i < width; ++i)
      cells[static_cast<std::size_t>(row * width + col + i)] =
          Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
  std::string frame(WriterCursor cur = {}) {
    std::string out;
    writer_frame(&w, cells.data(), width, height, cur, &out);
    return out;
  }
};

// What a cell should look like on the model terminal, or why it does not.
std::string mismatch(const ScreenWriter& w, ModelTerm& t, const Cell* cells, int width,
                     int height) {
  for (int r = 0; r < std::min(height, t.rows); ++r) {
    for (int c = 0; c < std::min(width, t.cols); ++c) {
      const Cell cell = cells[r * width + c];
      const WriterGlyph& g = w.glyphs[cell.ch];
      const ModelTerm::Cell& m = t.at(r, c);
      const WriterSgr want = writer_sgr_for(&w, cell.attr);
      const bool blank = g.bytes == " " && !g.acs;
      const bool same_glyph = m.glyph == g.bytes && (blank || m.acs == g.acs);
      const bool same_look =
          m.sgr.bg == want.bg && m.sgr.rev == want.rev &&
          (blank || (m.sgr.fg == want.fg && m.sgr.bold == want.bold && m.sgr.blink == want.blink));
      if (!same_glyph || !same_look) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "row %d col %d: want 0x%02X/0x%02X got '%s' fg %d bg %d", r,
                      c, cell.ch, cell.attr, m.glyph.c_str(), m.sgr.fg, m.sgr.bg);
        return buf;
      }
    }
  }
  return {};
}

struct CapSet {
  const char* name;
  WriterCaps (*caps)();
};

void PrintTo(const CapSet& c, std::ostream* os) { *os << c.name; }

class WriterOnModel : public ::testing::TestWithParam<CapSet> {};

// Random windows, text and single cells, frame after frame: the terminal always shows the
// frame, with the cursor where it belongs, and never scrolls.
TEST_P(WriterOnModel, RandomFramesShowExactlyTheFrame) {
  const WriterCaps caps = GetParam().caps();
  for (const auto& size : {std::pair{80, 25}, std::pair{20, 6}}) {
    const int cols = size.first, rows = size.second;
    // The screen narrower and lower than the terminal, too.
    for (int narrow = 0; narrow < 2; ++narrow) {
      Fixture f(caps, cols, rows, cols - narrow * 3, rows - narrow);
      ModelTerm t(cols, rows, caps.bce);
      std::mt19937 rng(7 + cols + narrow);
      auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      for (int frame = 0; frame < 300; ++frame) {
        const int what = pick(4);
        const std::uint8_t attr = static_cast<std::uint8_t>(pick(3) == 0 ? 0x07 : pick(256));
        const std::uint8_t ch = static_cast<std::uint8_t>(pick(4) == 0 ? ' ' : pick(256));
        if (what == 0) {  // a window
          const int l = pick(f.width), tp = pick(f.height);
          const int r = l + pick(f.width - l), b = tp + pick(f.height - tp);
          for (int y = tp; y <= b; ++y)
            for (int x = l; x <= r; ++x) f.cells[y * f.width + x] = Cell{ch, attr};
        } else if (what == 1) {  // a line of text
          const int y = pick(f.height), x = pick(f.width);
          for (int i = x; i < std::min(f.width, x + pick(30)); ++i)
            f.cells[y * f.width + i] = Cell{static_cast<std::uint8_t>(0x20 + pick(95)), attr};
        } else {  // a few cells
          for (int i = pick(4); i >= 0; --i)
            f.cells[pick(f.height) * f.width + pick(f.width)] = Cell{ch, attr};
        }
        WriterCursor cur;
        cur.row = pick(f.height);
        cur.col = pick(f.width);
        cur.visible = pick(2) == 0;
        cur.place = !cur.visible && pick(2) == 0;
        if (frame == 150) writer_invalidate(&f.w);
        const std::string bytes = f.frame(cur);
        t.play(bytes);
        ASSERT_EQ(t.error, "") << "frame " << frame;
        ASSERT_EQ(mismatch(f.w, t, f.cells.data(), f.width, f.height), "") << "frame " << frame;
        // A cursor the terminal cannot hide goes to its cell even when only placed.
        if (cur.visible || (cur.place && caps.civis.empty())) {
          ASSERT_EQ(t.row, cur.row) << "frame " << frame;
          ASSERT_EQ(t.col, cur.col) << "frame " << frame;
        } else if (cur.place) {  // on its row, in the run of the focus cell's colours
          ASSERT_EQ(t.row, cur.row) << "frame " << frame;
          ASSERT_LT(t.col, f.width) << "frame " << frame;
          const Cell* row = f.cells.data() + cur.row * f.width;
          for (int c = std::min(t.col, cur.col); c <= std::max(t.col, cur.col); ++c)
            ASSERT_EQ(row[c].attr, row[cur.col].attr) << "frame " << frame << " col " << c;
        }
        if (!caps.civis.empty()) {
          ASSERT_EQ(t.visible, cur.visible) << "frame " << frame;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, WriterOnModel,
                         ::testing::Values(CapSet{"xterm", xterm_caps}, CapSet{"linux", linux_caps},
                                           CapSet{"vt100", vt100_caps}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame: one clear in the blank screen's colours, the cursor hidden once, and
// nothing after it when nothing changed.
TEST(Writer, FirstFrameClearsOnceAndHidesTheCursorOnce) {
  Fixture f(xterm_caps(), 80, 25);
  f.put(0, 0, "Records", 0x1F);
  EXPECT_EQ(f.frame(), "\x1b[?25l\x1b[0;37;40m\x1b[H\x1b[2J\x1b[97;44mRecords");
  EXPECT_EQ(f.frame(), "");
  // Without erasing in colour the screen is cleared in the default colours and drawn.
  Fixture tmux(
      [] {
        WriterCaps c = xterm_caps();
        c.bce = false;
        c.rep = nullptr;
        return c;
      }(),
      4, 1);
  EXPECT_EQ(tmux.frame(), "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[37;40m    ");
}

struct BytesCase {
  const char* what;
  CapSet caps;
  std::vector<std::pair<int, std::string>> before;  // column, text on row 2 in 0x1F
  std::vector<std::pair<int, std::string>> after;
  std::uint8_t after_attr;
  std::string expect;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.what; }

class WriterBytes : public ::testing::TestWithParam<BytesCase> {};

// From a frame with the cursor hidden just after the last text written, the next frame's
// bytes: SGR deltas, motion choices, erase and repeat where shorter.
TEST_P(WriterBytes, NextFrame) {
  const BytesCase& c = GetParam();
  Fixture f(c.caps.caps(), 80, 25);
  for (const auto& [col, text] : c.before) f.put(2, col, text.c_str(), 0x1F);
  f.frame();
  for (const auto& [col, text] : c.after) f.put(2, col, text.c_str(), c.after_attr);
  std::string got = f.frame();
  EXPECT_EQ(got, c.expect);
}

const CapSet kXterm{"xterm", xterm_caps}, kLinux{"linux", linux_caps}, kVt100{"vt100", vt100_caps};

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterBytes,
    ::testing::Values(
        BytesCase{
            "typed character continues the text", kXterm, {{10, "12"}}, {{12, "3"}}, 0x1F, "3"},
        BytesCase{"one colour changes", kXterm, {{10, "12"}}, {{12, "3"}}, 0x1E, "\x1b[93m3"},
        BytesCase{"both colours in one sequence",
                  kXterm,
                  {{10, "12"}},
                  {{12, "3"}},
                  0x5E,
                  "\x1b[93;45m3"},
        BytesCase{"bold off resets", kLinux, {{10, "12"}}, {{12, "3"}}, 0x17, "\x1b[0;37;44m3"},
        BytesCase{"unchanged cell in the same colours is written over",
                  kXterm,
                  {{10, "abc"}},
                  {{10, "x"}, {12, "y"}},
                  0x1F,
                  "\b\b\bxby"},
        BytesCase{"gap in other colours is skipped",
                  kXterm,
                  {{10, "12"}, {12, "  "}},
                  {{12, "  "}, {15, "4"}},
                  0x1F,
                  "\x1b[C4"},
        BytesCase{"far along the row", kXterm, {{10, "12"}}, {{50, "4"}}, 0x1F, "\x1b[38C4"},
        BytesCase{"back along the row", kXterm, {{10, "12"}}, {{9, "4"}}, 0x1F, "\b\b\b4"},
        BytesCase{"erase to the end of the row",
                  kXterm,
                  {{10, "12345678"}},
                  {{10, "        "}},
                  0x07,
                  "\x1b[8D\x1b[37;40m\x1b[K"},
        BytesCase{
            "repeat a character", kXterm, {{10, "12"}}, {{12, "xxxxxxxxxx"}}, 0x1F, "x\x1b[9b"},
        BytesCase{"no repeat on a VT100", kVt100, {{10, "12"}}, {{12, "xxxxxx"}}, 0x1F, "xxxxxx"},
        BytesCase{"trailing blanks erased where nothing after them changes",
                  kXterm,
                  {{10, "123456"}, {30, "x"}},
                  {{11, "     "}},
                  0x1F,
                  "\x1b[20D\x1b[5X"},
        BytesCase{"erase characters on the console",
                  kLinux,
                  {{10, "1234567890123456"}},
                  {{10, "            "}},
                  0x1F,
                  "\x1b[16D\x1b[12X"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A hidden cursor stays where the last cell left it; a visible one goes to its cell; a placed
// one (a screen reader's focus) onto its row, into the run of the focus cell's colours, by the
// cheapest way: from the end of a bar just drawn, one backspace, not back to the focus cell.
TEST(Writer, CursorMovesOnlyWhenShownOrPlaced) {
  Fixture f(xterm_caps(), 80, 25);
  f.frame();
  f.put(5, 10, "a", 0x07);
  EXPECT_EQ(f.frame(), "\x1b[6;11Ha");
  WriterCursor focus;
  focus.row = 7;
  focus.col = 11;
  focus.place = true;
  f.put(7, 10, " Staff    ", 0x70);
  EXPECT_EQ(f.frame(focus), "\n\n\b\x1b[30;47m Staff    \b");
  EXPECT_EQ(f.frame(focus), "");
  f.put(7, 10, " Staff    ", 0x07);
  f.put(8, 10, " Doctors  ", 0x70);
  focus.row = 8;
  EXPECT_EQ(f.frame(focus), "\x1b[9D\x1b[37;40m Staff\x1b[K\n\x1b[6D\x1b[30;47m Doctors  \b");
  f.put(3, 15, "b", 0x07);  // the focus row unchanged: back into its run from elsewhere
  EXPECT_EQ(f.frame(focus), "\x1b[4;16H\x1b[37;40mb\x1b[5B");
  WriterCursor shown = focus;
  shown.visible = true;
  EXPECT_EQ(f.frame(shown), "\x1b[5D\x1b[?12l\x1b[?25h");
  EXPECT_EQ(f.frame(shown), "");
}

// A highlight moving up: drawn in place, the row above goes first in the colours the terminal
// already has and the cursor climbs back one row; the cursor's row last would cost two SGRs.
TEST(Writer, CursorRowDrawnInPlaceWhereThatIsShorter) {
  Fixture f(xterm_caps(), 80, 25);
  f.put(7, 10, " Staff    ", 0x1F);
  f.put(8, 10, " Doctors  ", 0x70);
  WriterCursor focus;
  focus.row = 8;
  focus.col = 11;
  focus.place = true;
  f.frame(focus);
  f.put(7, 10, " Staff    ", 0x70);
  f.put(8, 10, " Doctors  ", 0x1F);
  focus.row = 7;
  EXPECT_EQ(f.frame(focus), "\x1b[8;11H Staff    \n\x1b[10D\x1b[97;44m Doctors  \x1b[A\b");
}

// The cursor's row is drawn last, so that the cursor ends a short move from its cell.
TEST(Writer, CursorRowIsDrawnLast) {
  Fixture f(xterm_caps(), 80, 25);
  f.frame();
  f.put(5, 10, "a", 0x07);
  f.put(7, 10, "b", 0x07);
  WriterCursor cur;
  cur.row = 5;
  cur.col = 11;
  cur.visible = true;
  EXPECT_EQ(f.frame(cur), "\x1b[8;11Hb\x1b[2A\ba\x1b[?12l\x1b[?25h");
}

// A shown cursor moving one cell right over text goes by writing the cell again, taking the
// text's colours for the characters typed next.
TEST(Writer, CursorStepsRightByWritingTheCell) {
  Fixture f(xterm_caps(), 80, 25);
  f.put(5, 10, "10", 0x1F);
  f.put(5, 20, "x", 0x07);  // the frame ends in other colours
  WriterCursor cur;
  cur.row = 5;
  cur.col = 10;
  cur.visible = true;
  f.frame(cur);
  cur.col = 11;
  EXPECT_EQ(f.frame(cur), "\x1b[97;44m1");
  f.put(5, 11, "2", 0x1F);
  cur.col = 12;
  EXPECT_EQ(f.frame(cur), "2");
}

// Lines and corners go through the alternate character set where the locale is not UTF-8,
// and as UTF-8 otherwise.
TEST(Writer, LineCharactersAsUtf8OrThroughTheLineSet) {
  Fixture u(xterm_caps(), 10, 2);
  u.frame();
  u.put(0, 0, "\xC4\xC4", 0x07);
  EXPECT_EQ(u.frame(), "\xE2\x94\x80\xE2\x94\x80");
  Fixture a(vt100_caps(), 10, 2);
  a.frame();
  a.put(0, 0,
        "\xC4\xC4"
        "A",
        0x07);
  EXPECT_EQ(a.frame(),
            "\x0eqq\x0f"
            "A");
}

// A cell byte is sent as the active page's glyph: UTF-8, the terminal's own charset where it
// has the letter, else the line set or ASCII; a new page redraws every cell.
TEST(Writer, GlyphsFollowTheActivePage) {
  ASSERT_TRUE(code_page_select(852));
  Fixture u(xterm_caps(), 10, 2);
  u.frame();
  u.put(0, 0, "\x9D\xA2\xB5\xC4", 0x07);
  EXPECT_EQ(u.frame(), "ŁóÁ─");
  WriterCaps latin2 = vt100_caps();
  latin2.native.resize(256);
  latin2.native[0x9D] = "\xA3";  // Ł in ISO-8859-2
  latin2.native[0xA2] = "\xF3";  // ó
  Fixture n(latin2, 10, 2);
  n.frame();
  n.put(0, 0, "\x9D\xA2\x88\xC4\x82", 0x07);  // Ł ó ł ─ é: ł and é the charset lacks here
  EXPECT_EQ(n.frame(),
            "\xA3\xF3?\x0eq\x0f"
            "e");
  ASSERT_TRUE(code_page_select(866));
  writer_glyphs(&u.w);
  const std::string again = u.frame();
  EXPECT_NE(again.find("Эв╡─"), std::string::npos) << again;  // the same bytes, redrawn
  code_page_reset_state();
}

TEST(Writer, PaddingIsRemoved) {
  EXPECT_EQ(writer_strip_padding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(writer_strip_padding("\x1b[1m$<2/>x"), "\x1b[1mx");
  EXPECT_EQ(writer_strip_padding("$5"), "$5");
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

// Monochrome styles go out as SGR parameters: added where the terminal keeps the others,
// from a reset where one goes off.
TEST(Writer, MonochromeStylesAsSgr) {
  WriterCaps caps = xterm_caps();
  caps.smul = "\x1b[4m";
  caps.dim = "\x1b[2m";
  Fixture f(caps, 80, 25);
  f.w.mono = true;
  std::fill(f.cells.begin(), f.cells.end(), Cell{' ', 0});
  f.frame();
  // From a reverse cell written last, with the cursor after it.
  f.put(2, 10, "ab", MONO_REVERSE);
  f.frame();
  const struct {
    const char* text;
    std::uint8_t styles;
    const char* expect;
  } steps[] = {
      {"c", MONO_REVERSE | MONO_UNDERLINE, "\x1b[4mc"},
      {"d", MONO_REVERSE, "\x1b[0;7md"},
      {"e", MONO_DIM, "\x1b[0;2me"},
      {"f", 0, "\x1b[mf"},
  };
  int col = 12;
  for (const auto& s : steps) {
    f.put(2, col++, s.text, s.styles);
    EXPECT_EQ(f.frame(), s.expect) << s.text;
  }
}

// A terminal without dim shows a disabled item plain; what it has of the rest stays.
TEST(Writer, MonochromeWithoutDimIsPlain) {
  WriterCaps caps = xterm_caps();
  caps.dim.clear();
  ScreenWriter w;
  writer_init(&w, caps, 80, 25);
  w.mono = true;
  EXPECT_FALSE(writer_sgr_for(&w, MONO_DIM).dim);
  EXPECT_TRUE(writer_sgr_for(&w, MONO_DIM | MONO_REVERSE).rev);
  caps.dim = "\x1b[2m";
  writer_init(&w, caps, 80, 25);
  w.mono = true;
  EXPECT_TRUE(writer_sgr_for(&w, MONO_DIM).dim);
}

}  // namespace
}  // namespace textui
