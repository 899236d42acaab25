// The terminal writer: frame diffs in the fewest bytes the terminal's description allows.
#include "screen_writer.h"

#include <textui/platform/code_page.h>

#include <algorithm>

#include "term_colour.h"
#include "term_map.h"

namespace textui {

namespace {

constexpr const char* CSI = "\x1b[";
// A run of repeated cells shorter than this is written out: repeating costs about as much.
constexpr int REPEAT_MIN = 4;

// The parameters of a capability that is one plain SGR sequence ("\e[1m" gives "1").
bool sgr_params(const std::string& s, std::string* params) {
  if (s.size() < 3 || s.compare(0, 2, CSI) != 0 || s.back() != 'm') return false;
  const std::string p = s.substr(2, s.size() - 3);
  if (p.find_first_not_of("0123456789;") != std::string::npos) return false;
  *params = p;
  return true;
}

// sgr0 as a plain reset, possibly with the switch back from the line set around it.
bool plain_reset(const std::string& sgr0, const std::string& rmacs) {
  std::string core = sgr0, p;
  if (!rmacs.empty()) {
    if (core.compare(0, rmacs.size(), rmacs) == 0)
      core.erase(0, rmacs.size());
    else if (core.size() >= rmacs.size() &&
             core.compare(core.size() - rmacs.size(), rmacs.size(), rmacs) == 0)
      core.erase(core.size() - rmacs.size());
  }
  return sgr_params(core, &p) && (p.empty() || p == "0");
}

bool same(const WriterSgr& a, const WriterSgr& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.rev == b.rev &&
         a.ul == b.ul && a.dim == b.dim;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

void keep_shorter(std::string* best, bool* have, const std::string& s) {
  if (!*have || s.size() < best->size()) {
    *best = s;
    *have = true;
  }
}

// The cheapest way up or down from row `from` to row `to`; false when there is none.
bool vertical(const ScreenWriter* w, int from, int to, std::string* out) {
  const WriterCaps& c = w->caps;
  bool have = false;
  std::string best;
  if (from == to) {
    out->clear();
    return true;
  }
  const int n = std::abs(to - from);
  const CapFormat& step_n = to > from ? c.cud : c.cuu;
  const std::string& step1 = to > from ? c.cud1 : c.cuu1;
  if (step_n) keep_shorter(&best, &have, step_n(n, 0));
  if (!step1.empty() && n * step1.size() <= 8) keep_shorter(&best, &have, repeat(step1, n));
  if (c.vpa) keep_shorter(&best, &have, c.vpa(to, 0));
  *out = best;
  return have;
}

// The glyphs of cells [from, to) of row r as the terminal shows them, when writing them again
// moves the cursor with no other change: each in the current SGR state and character set.
bool rewrite(const ScreenWriter* w, int r, int from, int to, std::string* out) {
  if (!w->sgr_known) return false;
  out->clear();
  for (int c = from; c < to; ++c) {
    const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(w->cols) +
                          static_cast<std::size_t>(c);
    const std::uint16_t a = w->shown_attr[i];
    if (a > 0xFF) return false;
    const WriterGlyph& g = w->glyphs[w->shown_ch[i]];
    if (g.acs != w->acs_on || !same(writer_sgr_for(w, static_cast<std::uint8_t>(a)), w->sgr))
      return false;
    *out += g.bytes;
    if (out->size() > 8) return false;
  }
  return true;
}

// The cheapest way along row r from column `from` to column `to`.
bool horizontal(const ScreenWriter* w, int r, int from, int to, std::string* out) {
  const WriterCaps& c = w->caps;
  bool have = false;
  std::string best, s;
  if (from == to) {
    out->clear();
    return true;
  }
  const int n = std::abs(to - from);
  if (to > from) {
    if (c.cuf) keep_shorter(&best, &have, c.cuf(n, 0));
    if (!c.cuf1.empty() && n * c.cuf1.size() <= 8) keep_shorter(&best, &have, repeat(c.cuf1, n));
    if (rewrite(w, r, from, to, &s)) keep_shorter(&best, &have, s);
  } else {
    if (c.cub) keep_shorter(&best, &have, c.cub(n, 0));
    if (!c.cub1.empty() && n * c.cub1.size() <= 8) keep_shorter(&best, &have, repeat(c.cub1, n));
  }
  if (c.hpa) keep_shorter(&best, &have, c.hpa(to, 0));
  *out = best;
  return have;
}

// The cheapest motion of the cursor to (r, col).
std::string motion(const ScreenWriter* w, int r, int col) {
  const WriterCaps& c = w->caps;
  std::string best, v, h;
  bool have = false;
  if (c.cup) keep_shorter(&best, &have, c.cup(r, col));
  if (r == 0 && col == 0 && !c.home.empty()) keep_shorter(&best, &have, c.home);
  if (w->cur_row >= 0) {
    if (w->cur_col >= 0 && vertical(w, w->cur_row, r, &v) && horizontal(w, r, w->cur_col, col, &h))
      keep_shorter(&best, &have, v + h);
    if (!c.cr.empty() && vertical(w, w->cur_row, r, &v) && horizontal(w, r, 0, col, &h))
      keep_shorter(&best, &have, c.cr + v + h);
  }
  return best;
}

void move_to(ScreenWriter* w, int r, int c, std::string* out) {
  if (w->cur_row == r && w->cur_col == c) return;
  *out += motion(w, r, c);
  w->cur_row = r;
  w->cur_col = c;
}

void set_sgr(ScreenWriter* w, const WriterSgr& t, std::string* out) {
  if (w->sgr_known && same(t, w->sgr)) return;
  const WriterSgr& s = w->sgr;
  const bool reset = !w->sgr_known || (s.bold && !t.bold) || (s.blink && !t.blink) ||
                     (s.rev && !t.rev) || (s.ul && !t.ul) || (s.dim && !t.dim) ||
                     (t.fg < 0 && s.fg >= 0) || (t.bg < 0 && s.bg >= 0);
  const WriterSgr base = reset ? WriterSgr{} : s;
  const WriterCaps& c = w->caps;
  if (w->combine_sgr) {
    std::string p = reset ? "0" : "";
    const auto add = [&p](const std::string& q) {
      if (!p.empty()) p += ';';
      p += q;
    };
    if (t.bold && !base.bold) add(w->bold_param);
    if (t.blink && !base.blink) add(w->blink_param);
    if (t.rev && !base.rev) add(w->rev_param);
    if (t.ul && !base.ul) add(w->ul_param);
    if (t.dim && !base.dim) add(w->dim_param);
    if (t.fg >= 0 && t.fg != base.fg) add(w->fg_param[t.fg]);
    if (t.bg >= 0 && t.bg != base.bg) add(w->bg_param[t.bg]);
    *out += CSI;
    if (p != "0") *out += p;
    *out += 'm';
  } else {
    if (reset) {
      *out += c.sgr0;
      if (!c.rmacs.empty() && c.sgr0.find(c.rmacs) != std::string::npos) w->acs_on = false;
    }
    if (t.bold && !base.bold) *out += c.bold;
    if (t.blink && !base.blink) *out += c.blink;
    if (t.rev && !base.rev) *out += c.rev;
    if (t.ul && !base.ul) *out += c.smul;
    if (t.dim && !base.dim) *out += c.dim;
    if (t.fg >= 0 && t.fg != base.fg && c.setaf) *out += c.setaf(t.fg, 0);
    if (t.bg >= 0 && t.bg != base.bg && c.setab) *out += c.setab(t.bg, 0);
  }
  w->sgr = t;
  w->sgr_known = true;
}

void set_acs(ScreenWriter* w, bool on, std::string* out) {
  if (on == w->acs_on) return;
  *out += on ? w->caps.smacs : w->caps.rmacs;
  w->acs_on = on;
}

// After writing up to column c - 1 of row r.
void advance(ScreenWriter* w, int r, int c) {
  if (c < w->cols) {
    w->cur_row = r;
    w->cur_col = c;
  } else if (w->caps.xenl) {
    w->cur_row = r;
    w->cur_col = -1;  // the wrap is pending: only a carriage return or an absolute move is safe
  } else if (w->caps.am) {
    w->cur_row = r + 1 < w->rows ? r + 1 : -1;
    w->cur_col = w->cur_row >= 0 ? 0 : -1;
  } else {
    w->cur_row = r;
    w->cur_col = w->cols - 1;
  }
}

bool blank(const ScreenWriter* w, std::uint8_t ch) {
  return w->glyphs[ch].bytes == " " && !w->glyphs[ch].acs;
}

// Erasing leaves a blank in this attribute.
bool erases_to(const ScreenWriter* w, std::uint8_t attr) {
  const WriterSgr t = writer_sgr_for(w, attr);
  return !t.rev && (t.bg < 0 || w->caps.bce);
}

std::size_t at(const ScreenWriter* w, int r, int c) {
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(w->cols) +
         static_cast<std::size_t>(c);
}

void set_shown(ScreenWriter* w, int r, int c, Cell cell) {
  w->shown_ch[at(w, r, c)] = cell.ch;
  w->shown_attr[at(w, r, c)] = cell.attr;
}

bool changed(const ScreenWriter* w, int r, int c, Cell cell) {
  return w->shown_ch[at(w, r, c)] != cell.ch || w->shown_attr[at(w, r, c)] != cell.attr;
}

void write_cell(ScreenWriter* w, int r, int c, Cell cell, std::string* out) {
  move_to(w, r, c, out);
  set_sgr(w, writer_sgr_for(w, cell.attr), out);
  const WriterGlyph& g = w->glyphs[cell.ch];
  set_acs(w, g.acs, out);
  *out += g.bytes;
  set_shown(w, r, c, cell);
  advance(w, r, c + 1);
}

// Some cell of row r from column `from` on (before `last`) is not yet as the frame has it.
bool changed_after(const ScreenWriter* w, const Cell* row, int r, int from, int last) {
  for (int c = from; c < last; ++c)
    if (changed(w, r, c, row[c])) return true;
  return false;
}

void write_row(ScreenWriter* w, const Cell* row, int r, int ncols, bool to_edge, std::string* out) {
  // The bottom right cell would scroll a terminal that wraps at once.
  const int last =
      (r == w->rows - 1 && ncols == w->cols && w->caps.am && !w->caps.xenl) ? ncols - 1 : ncols;
  const WriterCaps& caps = w->caps;
  for (int c = 0; c < last;) {
    const Cell cell = row[c];
    if (!changed(w, r, c, cell)) {
      ++c;
      continue;
    }
    // The run of cells the same as this one, and how many of them the terminal lacks.
    int n = 1, lacking = 1;
    while (c + n < last && row[c + n].ch == cell.ch && row[c + n].attr == cell.attr) {
      if (changed(w, r, c + n, cell)) ++lacking;
      ++n;
    }
    const WriterGlyph& g = w->glyphs[cell.ch];
    const std::size_t write_cost = static_cast<std::size_t>(lacking) * g.bytes.size();
    const bool erasable = blank(w, cell.ch) && erases_to(w, cell.attr);
    if (erasable && c + n == ncols && to_edge && !caps.el.empty() && caps.el.size() < write_cost) {
      move_to(w, r, c, out);
      set_sgr(w, writer_sgr_for(w, cell.attr), out);
      *out += caps.el;
      for (int k = c; k < w->cols; ++k) set_shown(w, r, k, cell);
      return;
    }
    if (n >= REPEAT_MIN) {
      std::string rep, ech;
      if (caps.rep && !g.acs && g.bytes.size() == 1 && g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F)
        rep = caps.rep(static_cast<unsigned char>(g.bytes[0]), n);
      if (erasable && caps.ech) {
        ech = caps.ech(n, 0);
        std::string h;
        // The cursor stays: what it costs to get past the erased cells counts too, unless
        // nothing more of the row changes and the next motion starts from anywhere.
        if (changed_after(w, row, r, c + n, last) && horizontal(w, r, c, c + n, &h)) ech += h;
      }
      const bool use_rep =
          !rep.empty() && rep.size() < write_cost && (ech.empty() || rep.size() <= ech.size());
      const bool use_ech = !use_rep && !ech.empty() && ech.size() < write_cost;
      if (use_rep || use_ech) {
        move_to(w, r, c, out);
        set_sgr(w, writer_sgr_for(w, cell.attr), out);
        if (use_rep) {
          set_acs(w, false, out);
          *out += rep;
          advance(w, r, c + n);
        } else {
          *out += caps.ech(n, 0);
        }
        for (int k = c; k < c + n; ++k) set_shown(w, r, k, cell);
        c += n;
        continue;
      }
    }
    write_cell(w, r, c, cell, out);
    ++c;
  }
}

}  // namespace

std::string writer_strip_padding(const std::string& cap) {
  std::string s;
  for (std::size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
      const std::size_t end = cap.find('>', i + 2);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    s += cap[i];
  }
  return s;
}

WriterSgr writer_sgr_for(const ScreenWriter* w, std::uint8_t attr) {
  const WriterCaps& c = w->caps;
  WriterSgr s;
  if (w->mono) {
    s.rev = (attr & MONO_REVERSE) != 0 && !c.rev.empty();
    s.ul = (attr & MONO_UNDERLINE) != 0 && !c.smul.empty();
    s.dim = (attr & MONO_DIM) != 0 && !c.dim.empty();
    s.blink = (attr & MONO_BLINK) != 0 && !c.blink.empty();
    return s;
  }
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  if (c.colors >= 16) {
    s.fg = pc_to_ansi(fg);
    s.bg = pc_to_ansi(bg);
  } else if (c.colors >= 8) {
    s.fg = pc_to_ansi(fg & 7);
    s.bg = pc_to_ansi(bg);
    s.bold = (fg & 8) != 0 && !c.bold.empty();
  } else {
    s.rev = bg > (fg & 7) && !c.rev.empty();
    s.bold = (fg & 8) != 0 && !c.bold.empty();
  }
  s.blink = (attr & 0x80) != 0 && !c.blink.empty();
  return s;
}

void writer_init(ScreenWriter* w, const WriterCaps& caps, int cols, int rows) {
  w->caps = caps;
  WriterCaps& c = w->caps;
  if (c.colors > 0 && (!c.setaf || !c.setab)) c.colors = 0;
  writer_glyphs(w);
  // One combined SGR sequence where every capability is a plain one.
  bool combine = plain_reset(c.sgr0, c.rmacs);
  const auto param_of = [&combine](const std::string& cap, std::string* p) {
    if (!cap.empty() && !sgr_params(cap, p)) combine = false;
  };
  param_of(c.bold, &w->bold_param);
  param_of(c.blink, &w->blink_param);
  param_of(c.rev, &w->rev_param);
  param_of(c.smul, &w->ul_param);
  param_of(c.dim, &w->dim_param);
  for (int i = 0; i < std::min(c.colors, WRITER_COLOURS); ++i) {
    param_of(c.setaf(i, 0), &w->fg_param[i]);
    param_of(c.setab(i, 0), &w->bg_param[i]);
  }
  w->combine_sgr = combine;
  writer_resize(w, cols, rows);
}

namespace {

// A glyph the terminal's charset lacks: the line set where it draws it, else the closest
// ASCII, by 437's byte for the glyph.
WriterGlyph fallback_glyph(const WriterCaps& c, char32_t glyph) {
  WriterGlyph g;
  std::uint8_t b = CODE_PAGE_REPLACEMENT;
  if (glyph < 0x80) b = static_cast<std::uint8_t>(glyph);
  if (glyph >= 0x80 && !code_page_byte(437, glyph, &b)) b = CODE_PAGE_REPLACEMENT;
  g.bytes.assign(1, cp437_ascii(b));
  const char acs = cp437_acs(b);
  if (acs == 0 || c.smacs.empty() || c.rmacs.empty()) return g;
  for (std::size_t i = 0; i + 1 < c.acsc.size(); i += 2) {
    if (c.acsc[i] == acs) {
      g.bytes.assign(1, c.acsc[i + 1]);
      g.acs = true;
      break;
    }
  }
  return g;
}

}  // namespace

void writer_glyphs(ScreenWriter* w) {
  const WriterCaps& c = w->caps;
  for (int ch = 0; ch < 256; ++ch) {
    WriterGlyph& g = w->glyphs[ch];
    const auto b = static_cast<std::uint8_t>(ch);
    const char32_t glyph = code_page_glyph(0, b);
    g = WriterGlyph{};
    if (c.utf8) {
      utf8_append(g.bytes, glyph);
    } else if (b >= 0x20 && b < 0x7F) {
      g.bytes.assign(1, static_cast<char>(b));
    } else if (b < c.native.size() && !c.native[b].empty()) {
      g.bytes = c.native[b];
    } else {
      g = fallback_glyph(c, glyph);
    }
  }
  writer_invalidate(w);
}

void writer_resize(ScreenWriter* w, int cols, int rows) {
  w->cols = std::max(cols, 1);
  w->rows = std::max(rows, 1);
  const std::size_t n = static_cast<std::size_t>(w->cols) * static_cast<std::size_t>(w->rows);
  w->shown_ch.assign(n, ' ');
  w->shown_attr.assign(n, WRITER_UNKNOWN);
  writer_invalidate(w);
}

void writer_invalidate(ScreenWriter* w) {
  w->sgr_known = false;
  w->acs_on = false;
  w->cur_row = w->cur_col = -1;
  w->cursor_shown = -1;
  w->clear_next = true;
}

namespace {

// A frame's cells and where its cursor goes.
struct FrameRows {
  const Cell* cells;
  int width, ncols, nrows;
  const WriterCursor& cursor;
  bool cursor_on, placed;
};

// A frame whose cursor row and at most this many rows below it change is drawn both ways.
constexpr int TRIAL_ROWS = 4;
// ...when its rows from the cursor's on take fewer bytes than this: only there do a few
// bytes count.
constexpr std::size_t TRIAL_MAX = 512;

// What drawing those rows changes in the writer, to draw them again from the same start.
struct WriterMark {
  int rows[TRIAL_ROWS + 1] = {};
  int count = 0;
  std::vector<std::uint16_t> attr;
  std::vector<std::uint8_t> ch;
  WriterSgr sgr;
  bool sgr_known = false, acs_on = false;
  int row = -1, col = -1;
};

WriterMark mark(const ScreenWriter* w, const int* rows, int count) {
  WriterMark m{{}, count, {}, {}, w->sgr, w->sgr_known, w->acs_on, w->cur_row, w->cur_col};
  for (int i = 0; i < count; ++i) {
    m.rows[i] = rows[i];
    const auto first = static_cast<std::ptrdiff_t>(at(w, rows[i], 0));
    m.attr.insert(m.attr.end(), w->shown_attr.begin() + first,
                  w->shown_attr.begin() + first + w->cols);
    m.ch.insert(m.ch.end(), w->shown_ch.begin() + first, w->shown_ch.begin() + first + w->cols);
  }
  return m;
}

void restore(ScreenWriter* w, const WriterMark& m) {
  for (int i = 0; i < m.count; ++i) {
    const auto from = static_cast<std::ptrdiff_t>(i) * w->cols;
    const auto first = static_cast<std::ptrdiff_t>(at(w, m.rows[i], 0));
    std::copy_n(m.attr.begin() + from, w->cols, w->shown_attr.begin() + first);
    std::copy_n(m.ch.begin() + from, w->cols, w->shown_ch.begin() + first);
  }
  w->sgr = m.sgr;
  w->sgr_known = m.sgr_known;
  w->acs_on = m.acs_on;
  w->cur_row = m.row;
  w->cur_col = m.col;
}

const Cell* row_of(const FrameRows& f, int r) {
  return f.cells + static_cast<std::size_t>(r) * static_cast<std::size_t>(f.width);
}

void draw_row(ScreenWriter* w, const FrameRows& f, int r, std::string* out) {
  write_row(w, row_of(f, r), r, f.ncols, f.ncols == w->cols, out);
}

// Where a hidden cursor placed for a screen reader goes: anywhere in the run of cells in the
// focus cell's colours on its row (what is selected: the item's bar, the title), as a reader
// speaks the row and a braille display shows the cells around it. A cell of the run it already
// stands in costs nothing; else the cheaper of the run's nearest cell and the focus cell. A
// terminal that cannot hide its cursor shows it: on the focus cell.
int hint_col(const ScreenWriter* w, const FrameRows& f) {
  const WriterCursor& cursor = f.cursor;
  if (w->caps.civis.empty()) return cursor.col;
  const Cell* row = row_of(f, cursor.row);
  const std::uint8_t attr = row[cursor.col].attr;
  int lo = cursor.col, hi = cursor.col;
  while (lo > 0 && row[lo - 1].attr == attr) --lo;
  while (hi + 1 < f.ncols && row[hi + 1].attr == attr) ++hi;
  if (w->cur_row < 0 || w->cur_col < 0) return cursor.col;
  const int near = std::clamp(w->cur_col, lo, hi);
  if (w->cur_row == cursor.row && near == w->cur_col) return near;
  return motion(w, cursor.row, near).size() < motion(w, cursor.row, cursor.col).size() ? near
                                                                                       : cursor.col;
}

// The cursor's row and the rows below it not yet as the frame has them, the cursor's first;
// fewer than two when drawing them both ways cannot differ or would cost too much.
int trial_rows(const ScreenWriter* w, const FrameRows& f, int* rows) {
  const auto differs = [&](int r) { return changed_after(w, row_of(f, r), r, 0, f.ncols); };
  if (!differs(f.cursor.row)) return 0;
  int n = 0;
  rows[n++] = f.cursor.row;
  for (int r = f.cursor.row + 1; r < f.nrows; ++r)
    if (differs(r)) {
      if (n > TRIAL_ROWS) return 0;
      rows[n++] = r;
    }
  return n;
}

// The cursor's row, last or in its place among the rows below it, then the cursor.
void draw_rest(ScreenWriter* w, const FrameRows& f, bool cursor_row_last, std::string* out) {
  const WriterCursor& cursor = f.cursor;
  if (!cursor_row_last) draw_row(w, f, cursor.row, out);
  for (int r = cursor.row + 1; r < f.nrows; ++r) draw_row(w, f, r, out);
  if (cursor_row_last) draw_row(w, f, cursor.row, out);
  // A shown cursor one cell right: the cell is written again, in its own colours if need
  // be, since the next character typed there most likely takes those colours too.
  if (f.cursor_on && w->cur_row == cursor.row && w->cur_col >= 0 && w->cur_col == cursor.col - 1) {
    const std::size_t i = at(w, cursor.row, w->cur_col);
    if (w->shown_attr[i] <= 0xFF)
      write_cell(w, cursor.row, w->cur_col,
                 Cell{w->shown_ch[i], static_cast<std::uint8_t>(w->shown_attr[i])}, out);
  }
  move_to(w, cursor.row, f.cursor_on ? cursor.col : hint_col(w, f), out);
}

// The rows from the cursor's on: its row last ends a short move from its cell, but in its
// place a row below may start in the colours it left, so a small change is drawn both ways
// and the shorter kept.
void draw_from_cursor_row(ScreenWriter* w, const FrameRows& f, std::string* out) {
  int rows[TRIAL_ROWS + 1];
  const int n = trial_rows(w, f, rows);
  const std::size_t from = out->size();
  const WriterMark before = n > 1 ? mark(w, rows, n) : WriterMark{};
  draw_rest(w, f, true, out);
  if (n < 2 || out->size() - from >= TRIAL_MAX) return;
  const WriterMark last = mark(w, rows, n);
  std::string other;
  restore(w, before);
  draw_rest(w, f, false, &other);
  if (other.size() < out->size() - from)
    out->replace(from, std::string::npos, other);
  else
    restore(w, last);
}

}  // namespace

void writer_frame(ScreenWriter* w, const Cell* cells, int width, int height,
                  const WriterCursor& cursor, std::string* out) {
  const WriterCaps& c = w->caps;
  const int ncols = std::min(width, w->cols), nrows = std::min(height, w->rows);
  const bool cursor_on = cursor.visible && cursor.row >= 0 && cursor.col >= 0 &&
                         cursor.row < nrows && cursor.col < ncols;
  // Hidden first, so it does not travel over the frame being drawn.
  if (!cursor_on && w->cursor_shown != 0 && !c.civis.empty()) {
    *out += c.civis;
    w->cursor_shown = 0;
  }
  if (w->clear_next) {
    w->clear_next = false;
    if (!c.utf8 && !c.rmacs.empty()) {
      *out += c.rmacs;
      w->acs_on = false;
    }
    // Cleared in the blank screen's colours where erasing gives them, else in the default.
    const bool own = erases_to(w, SCREEN_DEFAULT_ATTR);
    set_sgr(w, own ? writer_sgr_for(w, SCREEN_DEFAULT_ATTR) : WriterSgr{}, out);
    if (!c.clear.empty()) {
      *out += c.clear;
      std::fill(w->shown_ch.begin(), w->shown_ch.end(), ' ');
      std::fill(w->shown_attr.begin(), w->shown_attr.end(),
                own ? SCREEN_DEFAULT_ATTR : WRITER_DEFAULT);
      w->cur_row = w->cur_col = 0;
    } else {
      std::fill(w->shown_attr.begin(), w->shown_attr.end(), WRITER_UNKNOWN);
    }
  }
  const bool placed = cursor_on || (cursor.place && cursor.row >= 0 && cursor.col >= 0 &&
                                    cursor.row < nrows && cursor.col < ncols);
  const FrameRows f{cells, width, ncols, nrows, cursor, cursor_on, placed};
  for (int r = 0; r < (placed ? cursor.row : nrows); ++r) draw_row(w, f, r, out);
  if (placed) draw_from_cursor_row(w, f, out);
  if (cursor_on && w->cursor_shown != 1) {
    *out += c.cnorm;
    w->cursor_shown = 1;
  }
}

}  // namespace textui
