// Text windows.
#include <textui/platform/code_page.h>
#include <textui/windows/text_window.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace textui {

namespace {

int interior_right(const TextWindow* w) { return w->left + w->width - 2; }
int interior_bottom(const TextWindow* w) { return w->top + w->height - 2; }

void enter_interior(const TextWindow* w) {
  screen_set_window(w->left + 1, w->top + 1, interior_right(w), interior_bottom(w));
  screen_set_attr(w->text_attr);
}

// Blanks the interior and homes the window's cursor; the interior stays the active window.
void clear_interior(TextWindow* w) {
  enter_interior(w);
  screen_clear_window();
  w->cursor_col = 1;
  w->cursor_row = 1;
  w->pending_wrap = 0;
}

void keep_cursor(TextWindow* w) {
  w->cursor_col = static_cast<std::int16_t>(screen_wherex());
  w->cursor_row = static_cast<std::int16_t>(screen_wherey());
}

// Inside the interior: the wrap held back after input on the bottom row happens now.
void do_pending_wrap(TextWindow* w) {
  if (w->pending_wrap == 0) return;
  w->pending_wrap = 0;
  screen_gotoxy(1, w->cursor_row);
  screen_putch('\n');
  keep_cursor(w);
}

}  // namespace

std::int16_t win_open(TextWindow* w, std::int16_t left, std::int16_t top, std::int16_t width,
                      std::int16_t height, const char* title, std::uint8_t frame_attr,
                      std::uint8_t text_attr, std::uint8_t title_attr, std::uint8_t style) {
  w->open = 0;
  if (title != nullptr) code_page_note_text("win_open", title);
  const ScreenState st = screen_state();
  if (left < 1 || top < 1 || width < 3 || height < 3 || left + width - 1 > st.screen_width ||
      top + height - 1 > st.screen_height)
    return 1;
  w->width = width;
  w->height = height;
  w->left = left;
  w->top = top;
  SavedCells saved{left, top, width, height, nullptr};
  if (!saved_cells_save(&saved)) return 1;
  char* title_copy = nullptr;
  if (title != nullptr && title[0] != '\0') {
    const std::size_t len = std::strlen(title);
    title_copy = new (std::nothrow) char[len + 1];
    if (title_copy == nullptr) {
      saved_cells_release(&saved);
      return 1;
    }
    std::memcpy(title_copy, title, len + 1);
  }
  w->saved = saved.cells;
  w->title = title_copy;
  w->frame_attr = frame_attr;
  w->text_attr = text_attr;
  w->title_attr = title_attr;
  w->style = style;
  w->open = 1;

  draw_frame(left, top, width, height, frame_attr, title_attr, style, title_copy);
  clear_interior(w);
  restore_console_state(st);
  return 0;
}

std::int16_t win_close(TextWindow* w) {
  if (w->open != 1) return 1;
  SavedCells saved{w->left, w->top, w->width, w->height, w->saved};
  saved_cells_restore(&saved);
  saved_cells_release(&saved);
  w->saved = saved.cells;
  delete[] w->title;
  w->title = nullptr;
  w->open = 0;
  return 0;
}

std::int16_t win_clear(TextWindow* w) {
  if (w->open != 1) return 1;
  const ScreenState st = screen_state();
  clear_interior(w);
  restore_console_state(st);
  return 0;
}

std::int16_t win_gotoxy(TextWindow* w, std::int16_t col, std::int16_t row) {
  if (w->open != 1) return 1;
  if (col < 1 || row < 1 || col > w->width - 2 || row > w->height - 2) return 1;
  w->cursor_col = col;
  w->cursor_row = row;
  w->pending_wrap = 0;
  return 0;
}

std::int16_t win_set_color(TextWindow* w, std::uint8_t attr) {
  if (w->open != 1) return 1;
  w->text_attr = attr;
  return 0;
}

std::int16_t win_printf(TextWindow* w, const char* format, ...) {
  if (w->open != 1) return 1;
  const ScreenState st = screen_state();

  char formatted[WIN_FORMAT_MAX + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(formatted, sizeof formatted, format, args);
  va_end(args);
  if (n < 0) formatted[0] = '\0';
  code_page_note_text("win_printf", formatted);

  // A CR before every LF, so a line feed starts the next line at column 1; a pair that no
  // longer fits is left out whole rather than split.
  char expanded[WIN_EXPANDED_MAX + 1];
  std::size_t len = 0;
  for (const char* p = formatted; *p != '\0'; ++p) {
    const std::size_t need = *p == '\n' ? 2 : 1;
    if (len + need > WIN_EXPANDED_MAX) break;
    if (*p == '\n') expanded[len++] = '\r';
    expanded[len++] = *p;
  }

  // Nothing to write leaves the window as it is, a pending wrap included.
  if (len == 0) return 0;
  enter_interior(w);
  do_pending_wrap(w);
  screen_gotoxy(w->cursor_col, w->cursor_row);
  screen_write(expanded, len);
  keep_cursor(w);
  restore_console_state(st);
  return 0;
}

std::int16_t win_input(TextWindow* w, std::int16_t max_length, char* text, std::int16_t* length) {
  if (w->open != 1) return 1;
  if (max_length < 1 || max_length > WIN_INPUT_MAX) return 1;
  const int start_col = w->pending_wrap != 0 ? 1 : w->cursor_col;
  if (start_col + max_length > w->width - 1) return 1;
  const ScreenState st = screen_state();
  if (w->pending_wrap != 0) {
    enter_interior(w);
    do_pending_wrap(w);
  }

  // The editor's cursor may stand one column behind the field (after its last character).
  // A field that ends on the interior's last column would push that cursor over the edge:
  // the console would wrap it to the next row, or scroll at the bottom, and the editor would
  // lose its field. So it edits in the interior widened by the frame's column; it writes
  // nothing there (only characters of the field are written), its cursor may merely rest on it.
  screen_set_window(w->left + 1, w->top + 1, interior_right(w) + 1, interior_bottom(w));
  screen_set_attr(w->text_attr);
  screen_gotoxy(w->cursor_col, w->cursor_row);

  EditBuffer buf{};
  buf.max_length = static_cast<std::uint8_t>(max_length);
  const std::size_t initial = strnlen(text, WIN_INPUT_MAX);
  std::memcpy(buf.text, text, initial);
  buf.text[initial] = '\0';
  edit_line(&buf);

  if (buf.result_length == EDIT_ESCAPED) {
    *length = WIN_INPUT_ESCAPED;
  } else {
    const std::size_t n = buf.result_length;
    std::memcpy(text, buf.text, n);
    text[n] = '\0';
    *length = static_cast<std::int16_t>(n);
  }

  const int col = screen_wherex();
  const int row = screen_wherey();
  enter_interior(w);
  if (col > w->width - 2 && row == w->height - 2) {
    // Behind a field that fills the bottom row: wrapping now would scroll the line just typed
    // away, so the wrap waits for what comes next.
    w->cursor_col = static_cast<std::int16_t>(col);
    w->cursor_row = static_cast<std::int16_t>(row);
    w->pending_wrap = 1;
  } else if (col > w->width - 2) {
    // Behind a field that fills the row: continue where output would, on the next row.
    screen_gotoxy(1, row);
    screen_putch('\n');
    keep_cursor(w);
  } else {
    screen_gotoxy(col, row);
    keep_cursor(w);
  }
  restore_console_state(st);
  return 0;
}

}  // namespace textui
