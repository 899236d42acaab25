// The text screen: a cell buffer of character byte + attribute and the console state (active
// window, text attribute, window-relative cursor), with the console's output operations.
// Operations only change cells; the device presents them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textui {

// A screen cell as saved cells hold it: character, then attribute.
struct Cell {
  std::uint8_t ch;
  std::uint8_t attr;
};
static_assert(sizeof(Cell) == 2);

// Screen limits: the widest PC text mode; rows as a terminal may have them.
inline constexpr int SCREEN_MAX_COLUMNS = 132;
inline constexpr int SCREEN_MAX_ROWS = 255;
inline constexpr int SCREEN_MIN_COLUMNS = 1;
inline constexpr int SCREEN_MIN_ROWS = 1;
inline constexpr std::uint8_t SCREEN_DEFAULT_ATTR = 0x07;

// parse_screen_size: "80x25" into columns and rows within the screen limits; false when the
// text is no such size.
bool parse_screen_size(const char* text, int* cols, int* rows);

// The console state a widget snapshots before it draws and restores afterwards.
struct ScreenState {
  std::int16_t win_left;  // active window, absolute, 1-based, inclusive
  std::int16_t win_top;
  std::int16_t win_right;
  std::int16_t win_bottom;
  std::uint8_t attr;      // text attribute of later output
  std::int16_t cursor_x;  // cursor, relative to the window, 1-based
  std::int16_t cursor_y;
  std::int16_t screen_width;
  std::int16_t screen_height;
};

// screen_reset: a new blank screen (attribute 0x07) of the size, clamped to the limits; window
// is the whole screen, attribute 0x07, cursor at 1,1.
void screen_reset(int width, int height);
// screen_width, screen_height: the screen size in cells.
int screen_width();
int screen_height();
// screen_state: the console state.
ScreenState screen_state();
// screen_set_window: makes the absolute rectangle the active window and homes the cursor;
// a rectangle not wholly on the screen, or inverted, is ignored.
void screen_set_window(int left, int top, int right, int bottom);
// screen_set_attr, screen_attr: the text attribute of later output.
void screen_set_attr(std::uint8_t attr);
std::uint8_t screen_attr();
// screen_gotoxy: moves the cursor, window-relative; a position outside the window is ignored.
void screen_gotoxy(int x, int y);
// screen_wherex, screen_wherey: the cursor, window-relative.
int screen_wherex();
int screen_wherey();
// screen_putch: writes one byte at the cursor: CR, LF, BS and BEL act, any other byte is a
// glyph; writing the last column moves to the next row, below the bottom the window scrolls.
void screen_putch(std::uint8_t ch);
// screen_write: screen_putch for n bytes.
void screen_write(const char* text, std::size_t n);
// screen_puts: screen_putch for a NUL-terminated string.
void screen_puts(const char* text);
// screen_printf: formats (without limit) and writes at the cursor; returns the bytes written.
int screen_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// screen_clear_window: the active window becomes blanks in the text attribute; cursor 1,1.
void screen_clear_window();
// screen_get_rect: copies the absolute rectangle into out, row by row; false (nothing copied)
// when it is not wholly on the screen or inverted.
bool screen_get_rect(int left, int top, int right, int bottom, Cell* out);
// screen_put_rect: copies cells back to the absolute rectangle; false as screen_get_rect.
bool screen_put_rect(int left, int top, int right, int bottom, const Cell* in);
// screen_cell: the cell at an absolute 1-based position ({0,0} off the screen).
Cell screen_cell(int x, int y);
// screen_cells: the whole buffer, row-major, width x height.
const Cell* screen_cells();
// screen_row_damaged, screen_any_damage, screen_clear_damage: rows changed since the last
// present (the device's business); rows count from 1.
bool screen_row_damaged(int row);
bool screen_any_damage();
void screen_clear_damage();

}  // namespace textui
