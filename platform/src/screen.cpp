// The text screen: cells, the console state and output at the cursor.
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>
#include <textui/platform/screen.h>
#include <textui/platform/speaker.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace textui {

namespace {

// Keeps one process-wide text screen in memory as a row-by-row grid of cells, with a window, a
// current attribute and a cursor. Text output goes byte by byte through put_one, which wraps and
// scrolls inside the window; the rectangle functions copy cells by screen coordinates and ignore
// window and cursor. Code that changes cells also marks their rows in damaged, which a reader can
// poll and then clear. Coordinates count from 1, the cursor's from the window's corner, so setting
// a window also homes the cursor.
struct Screen {
  int width = 80;
  int height = 25;
  std::vector<Cell> cells = std::vector<Cell>(80 * 25, Cell{' ', SCREEN_DEFAULT_ATTR});
  std::array<bool, SCREEN_MAX_ROWS> damaged{};
  int left = 1, top = 1, right = 80, bottom = 25;
  std::uint8_t attr = SCREEN_DEFAULT_ATTR;
  int cx = 1, cy = 1;  // window-relative
};

Screen& scr() {
  static Screen s;
  return s;
}

// Does no bounds check: callers pass coordinates already known to be on the screen. At width 80, x
// 3 and y 2 give (2 - 1) * 80 + 2 = index 82.
Cell& at(Screen& s, int x, int y) {
  return s.cells[static_cast<std::size_t>((y - 1) * s.width + (x - 1))];
}

// Edges are inclusive, so left == right is a valid one-column rectangle. A rectangle partly off
// the screen is refused, not clipped.
bool rect_on_screen(const Screen& s, int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= s.width && bottom <= s.height && left <= right &&
         top <= bottom;
}

void scroll_window_up(Screen& s) {
  // Top to bottom, so that each row is read before it is overwritten; the other direction would
  // repeat the bottom row through the whole window. A one-row window skips this loop and is just
  // blanked.
  for (int y = s.top; y < s.bottom; ++y) {
    std::copy_n(&at(s, s.left, y + 1), s.right - s.left + 1, &at(s, s.left, y));
  }
  std::fill_n(&at(s, s.left, s.bottom), s.right - s.left + 1, Cell{' ', s.attr});
  for (int y = s.top; y <= s.bottom; ++y) s.damaged[static_cast<std::size_t>(y - 1)] = true;
}

// Leaves the column alone, so text needs "\r\n" to start at the left edge of the next line.
void line_feed(Screen& s) {
  if (s.cy < s.bottom - s.top + 1) {
    ++s.cy;
  } else {
    scroll_window_up(s);
  }
}

void bell() {
  // The error tone.
  speaker_tone(1000);
  speaker_wait(50);
  speaker_off();
}

void put_one(std::uint8_t ch) {
  Screen& s = scr();
  switch (ch) {
    case '\r': s.cx = 1; return;
    case '\n': line_feed(s); return;
    // Backspace moves the cursor without erasing, and stops at column 1 instead of going back a
    // row.
    case '\b':
      if (s.cx > 1) --s.cx;
      return;
    case '\a': bell(); return;
    default: break;
  }
  // From window to screen coordinates: with left 11, cx 5 is screen column 15.
  const int x = s.left + s.cx - 1;
  const int y = s.top + s.cy - 1;
  at(s, x, y) = Cell{ch, s.attr};
  s.damaged[static_cast<std::size_t>(y - 1)] = true;
  // Wrapping happens right after the last column is written, not before the next character, so a
  // character put in the window's bottom right corner scrolls the window at once.
  if (s.cx < s.right - s.left + 1) {
    ++s.cx;
  } else {
    // The cursor never rests beyond the last column.
    s.cx = 1;
    line_feed(s);
  }
}

}  // namespace

void screen_reset(int width, int height) {
  Screen& s = scr();
  s.width = std::clamp(width, SCREEN_MIN_COLUMNS, SCREEN_MAX_COLUMNS);
  s.height = std::clamp(height, SCREEN_MIN_ROWS, SCREEN_MAX_ROWS);
  // Discards the old contents and may reallocate, so a pointer from screen_cells must be fetched
  // again after a reset.
  s.cells.assign(static_cast<std::size_t>(s.width * s.height), Cell{' ', SCREEN_DEFAULT_ATTR});
  s.damaged.fill(false);
  for (int y = 0; y < s.height; ++y) s.damaged[static_cast<std::size_t>(y)] = true;
  s.left = 1;
  s.top = 1;
  s.right = s.width;
  s.bottom = s.height;
  s.attr = SCREEN_DEFAULT_ATTR;
  s.cx = 1;
  s.cy = 1;
}

int screen_width() { return scr().width; }
int screen_height() { return scr().height; }

ScreenState screen_state() {
  const Screen& s = scr();
  return ScreenState{static_cast<std::int16_t>(s.left),
                     static_cast<std::int16_t>(s.top),
                     static_cast<std::int16_t>(s.right),
                     static_cast<std::int16_t>(s.bottom),
                     s.attr,
                     static_cast<std::int16_t>(s.cx),
                     static_cast<std::int16_t>(s.cy),
                     static_cast<std::int16_t>(s.width),
                     static_cast<std::int16_t>(s.height)};
}

void screen_set_window(int left, int top, int right, int bottom) {
  Screen& s = scr();
  // A bad rectangle leaves the old window and cursor as they were, with no sign to the caller.
  if (!rect_on_screen(s, left, top, right, bottom)) return;
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  s.cx = 1;
  s.cy = 1;
}

void screen_set_attr(std::uint8_t attr) { scr().attr = attr; }
std::uint8_t screen_attr() { return scr().attr; }

void screen_gotoxy(int x, int y) {
  Screen& s = scr();
  // put_one relies on the cursor being inside the window, so a position outside it is ignored, not
  // clamped.
  if (x < 1 || y < 1 || x > s.right - s.left + 1 || y > s.bottom - s.top + 1) return;
  s.cx = x;
  s.cy = y;
}

int screen_wherex() { return scr().cx; }
int screen_wherey() { return scr().cy; }

void screen_putch(std::uint8_t ch) {
  put_one(ch);
  platform_output_tick();
}

void screen_write(const char* text, std::size_t n) {
  if (text == nullptr) return;
  // Goes by n alone: a zero byte does not end the text but is stored as a cell like any other
  // character.
  for (std::size_t i = 0; i < n; ++i) put_one(static_cast<std::uint8_t>(text[i]));
  platform_output_tick();
}

void screen_puts(const char* text) {
  if (text == nullptr) return;
  code_page_note_text("screen_puts", text);
  for (const char* p = text; *p != '\0'; ++p) put_one(static_cast<std::uint8_t>(*p));
  platform_output_tick();
}

int screen_printf(const char* fmt, ...) {
  if (fmt == nullptr) return 0;
  std::va_list ap;
  va_start(ap, fmt);
  // The measuring call uses up ap, so the formatting call needs its own copy.
  std::va_list ap2;
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return -1;
  }
  // The extra byte takes vsnprintf's terminator; screen_write gets n and never draws it.
  std::string buf(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
  va_end(ap2);
  code_page_note_text("screen_printf", buf);
  screen_write(buf.data(), static_cast<std::size_t>(n));
  return n;
}

void screen_clear_window() {
  Screen& s = scr();
  for (int y = s.top; y <= s.bottom; ++y) {
    std::fill_n(&at(s, s.left, y), s.right - s.left + 1, Cell{' ', s.attr});
    s.damaged[static_cast<std::size_t>(y - 1)] = true;
  }
  s.cx = 1;
  s.cy = 1;
  platform_output_tick();
}

// The caller's buffer must hold width times height cells, packed row after row: columns 10 to 19
// of rows 2 to 4 take 10 * 3 = 30. On false nothing is copied.
bool screen_get_rect(int left, int top, int right, int bottom, Cell* out) {
  Screen& s = scr();
  if (out == nullptr || !rect_on_screen(s, left, top, right, bottom)) return false;
  const int w = right - left + 1;
  for (int y = top; y <= bottom; ++y, out += w) std::copy_n(&at(s, left, y), w, out);
  return true;
}

bool screen_put_rect(int left, int top, int right, int bottom, const Cell* in) {
  Screen& s = scr();
  if (in == nullptr || !rect_on_screen(s, left, top, right, bottom)) return false;
  const int w = right - left + 1;
  for (int y = top; y <= bottom; ++y, in += w) {
    std::copy_n(in, w, &at(s, left, y));
    s.damaged[static_cast<std::size_t>(y - 1)] = true;
  }
  platform_output_tick();
  return true;
}

Cell screen_cell(int x, int y) {
  Screen& s = scr();
  // Outside the screen the answer is a zero cell, so callers may probe without checking the size
  // first.
  if (x < 1 || y < 1 || x > s.width || y > s.height) return Cell{0, 0};
  return at(s, x, y);
}

const Cell* screen_cells() { return scr().cells.data(); }

bool screen_row_damaged(int row) {
  const Screen& s = scr();
  if (row < 1 || row > s.height) return false;
  return s.damaged[static_cast<std::size_t>(row - 1)];
}

bool screen_any_damage() {
  const Screen& s = scr();
  // Looks only at rows in use; the array is sized for the tallest screen allowed.
  return std::any_of(s.damaged.begin(), s.damaged.begin() + s.height, [](bool d) { return d; });
}

void screen_clear_damage() { scr().damaged.fill(false); }

// Accepts forms such as "80x25": the first number must stop at the x and the second at the end of
// the text, so "80x25 " fails. On false, *cols and *rows are untouched.
bool parse_screen_size(const char* text, int* cols, int* rows) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const long c = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* r_text = end + 1;
  const long r = std::strtol(r_text, &end, 10);
  if (end == r_text || *end != '\0') return false;
  // Compared while still long, so a huge number is refused before the narrowing to int could
  // change it.
  if (c < SCREEN_MIN_COLUMNS || c > SCREEN_MAX_COLUMNS || r < SCREEN_MIN_ROWS ||
      r > SCREEN_MAX_ROWS)
    return false;
  *cols = static_cast<int>(c);
  *rows = static_cast<int>(r);
  return true;
}

}  // namespace textui
