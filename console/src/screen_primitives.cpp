// Attributes, text straight into cells, frames, cursor shapes.
#include <textui/console/screen_primitives.h>
#include <textui/platform/code_page.h>
#include <textui/platform/video.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console_internal.h"

namespace textui {

namespace {

// The shape found at the first set_cursor_shape: what "normal" means for the whole program.
struct SavedCursor {
  // 0 until start and end hold the captured shape.
  std::uint8_t saved = 0;
  std::uint8_t start = 0;
  std::uint8_t end = 0;
};

SavedCursor& saved_cursor() {
  static SavedCursor s;
  return s;
}

// Top-left, top-right, bottom-left, bottom-right, horizontal, vertical, left and right bracket.
constexpr std::array<std::uint8_t, 8> FRAME_SINGLE_CHARS = {0xDA, 0xBF, 0xC0, 0xD9,
                                                            0xC4, 0xB3, 0xB4, 0xC3};
constexpr std::array<std::uint8_t, 8> FRAME_DOUBLE_CHARS = {0xC9, 0xBB, 0xC8, 0xBC,
                                                            0xCD, 0xBA, 0xB5, 0xC6};
// Used for a style that is neither single nor double, so such a frame still overwrites its border
// cells with spaces.
constexpr std::array<std::uint8_t, 8> FRAME_BLANK_CHARS = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Indexes the glyph arrays above, so the order here and there must stay the same.
enum FramePart { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, HLINE, VLINE, LBRACKET, RBRACKET };

// The style's glyphs in the active page: where it lacks one, the nearest it has, so that no
// frame shows letters (850's bytes of 437's title brackets are letters).
std::array<std::uint8_t, 8> frame_chars(std::uint8_t style) {
  std::array<std::uint8_t, 8> fc = style == FRAME_SINGLE   ? FRAME_SINGLE_CHARS
                                   : style == FRAME_DOUBLE ? FRAME_DOUBLE_CHARS
                                                           : FRAME_BLANK_CHARS;
  for (std::uint8_t& c : fc) c = code_page_draw(c);
  return fc;
}

// A frame line: corner, width - 2 lines, corner (width at most FRAME_MAX_WIDTH).
void compose_line(char* line, int width, std::uint8_t left, std::uint8_t mid, std::uint8_t right) {
  // Needs width of at least 2, or the memset count would wrap to a huge size, and room for width +
  // 1 bytes. Width 5 gives a corner, three lines, a corner and the terminator at line[5].
  line[0] = static_cast<char>(left);
  std::memset(line + 1, mid, static_cast<std::size_t>(width - 2));
  line[width - 1] = static_cast<char>(right);
  line[width] = '\0';
}

void put_char_at(int x, int y, std::uint8_t ch) {
  const char s[2] = {static_cast<char>(ch), '\0'};
  put_text_at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s);
}

}  // namespace

// The next set_cursor_shape captures again, and the shape on screen at that moment becomes the
// normal one.
void screen_primitives_reset_state() { saved_cursor() = SavedCursor{}; }

// The background keeps three bits and the foreground four, so bit 7 stays clear: make_attr(14, 1)
// is 0x10 + 0x0E = 0x1E.
std::uint8_t make_attr(std::int16_t fg, std::int16_t bg) {
  return static_cast<std::uint8_t>(((bg & 7) << 4) + (fg & 15));
}

// Coordinates count from 1 at the window's top-left corner, but clipping is against the screen, so
// text may run past the window's edge. Frames can therefore be drawn around a window.
void put_text_at(std::int16_t x, std::int16_t y, const char* text) {
  if (text == nullptr) return;
  const ScreenState st = screen_state();
  const int row = st.win_top + y - 1;
  if (row < 1 || row > st.screen_height) return;
  const int len = static_cast<int>(strnlen(text, PUT_TEXT_MAX));
  const int first = st.win_left + x - 1;  // screen column of text[0]
  // Clips both ends while keeping the text aligned. With first = -1, five characters and 80
  // columns, from is 1 and to is 3, and column 1 shows text[2].
  const int from = std::max(first, 1);
  const int to = std::min(first + len - 1, static_cast<int>(st.screen_width));
  // Also catches empty text, where to ends up below from.
  if (from > to) return;
  std::array<Cell, PUT_TEXT_MAX> cells{};
  for (int c = from; c <= to; ++c) {
    cells[static_cast<std::size_t>(c - from)] =
        Cell{static_cast<std::uint8_t>(text[c - first]), st.attr};
  }
  screen_put_rect(from, row, to, row, cells.data());
}

void draw_frame(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                std::uint8_t frame_attr, std::uint8_t title_attr, std::uint8_t style,
                const char* title) {
  // Both corners need two columns and two rows; the upper limit keeps line and cut within their
  // arrays.
  if (width < 2 || height < 2 || width > FRAME_MAX_WIDTH) return;
  if (title != nullptr) code_page_note_text("draw_frame", title);
  const ScreenState snap = screen_state();
  const auto fc = frame_chars(style);
  char line[FRAME_MAX_WIDTH + 1];

  compose_line(line, width, fc[TOP_LEFT], fc[HLINE], fc[TOP_RIGHT]);
  screen_set_attr(frame_attr);
  put_text_at(x, y, line);

  // Two cells on either side of the title go to a bracket and a space. In a frame 13 wide, "Fruit"
  // gets off = 4: left bracket at x + 2, title from x + 4, right bracket at x + 10.
  const int room = std::max(width - 4, 0);
  const int len =
      title == nullptr ? 0 : static_cast<int>(strnlen(title, static_cast<std::size_t>(room)));
  if (len > 0) {
    const int off = (width - len) / 2;
    const char left[3] = {static_cast<char>(fc[LBRACKET]), ' ', '\0'};
    const char right[3] = {' ', static_cast<char>(fc[RBRACKET]), '\0'};
    put_text_at(static_cast<std::int16_t>(x + off - 2), y, left);
    put_text_at(static_cast<std::int16_t>(x + off + len), y, right);
    char cut[FRAME_MAX_WIDTH + 1];
    std::memcpy(cut, title, static_cast<std::size_t>(len));
    cut[len] = '\0';
    screen_set_attr(title_attr);
    put_text_at(static_cast<std::int16_t>(x + off), y, cut);
    // The sides and bottom line are drawn with the current attribute, so the title's must not stay
    // set.
    screen_set_attr(frame_attr);
  }

  // A frame of height 2 has no rows between its top and bottom lines, and the loop does not run.
  for (int row = y + 1; row <= y + height - 2; ++row) {
    put_char_at(x, row, fc[VLINE]);
    put_char_at(x + width - 1, row, fc[VLINE]);
  }

  compose_line(line, width, fc[BOTTOM_LEFT], fc[HLINE], fc[BOTTOM_RIGHT]);
  put_text_at(x, static_cast<std::int16_t>(y + height - 1), line);

  screen_set_attr(snap.attr);
  screen_gotoxy(snap.cursor_x, snap.cursor_y);
}

// The capture has to come before the first change; otherwise the insert or hidden shape would be
// remembered as normal.
void set_cursor_shape(std::int16_t mode) {
  SavedCursor& s = saved_cursor();
  if (s.saved == 0) {
    video_get_cursor_shape(&s.start, &s.end);
    s.saved = 1;
  }
  const bool mono = s.start == 11;
  const std::uint8_t low_end = mono ? 12 : 7;
  switch (mode) {
    case CURSOR_INSERT: video_set_cursor_shape(mono ? 8 : 4, low_end); break;
    case CURSOR_HIDDEN: video_set_cursor_shape(VIDEO_CURSOR_OFF, low_end); break;
    default: video_set_cursor_shape(s.start, s.end); break;
  }
}

// Window first: setting it homes the cursor.
void restore_console_state(const ScreenState& st) {
  screen_set_window(st.win_left, st.win_top, st.win_right, st.win_bottom);
  screen_set_attr(st.attr);
  screen_gotoxy(st.cursor_x, st.cursor_y);
}

}  // namespace textui
