/*
 * Builds a framed box line by line and shows it over the screen until the user answers.
 * msgbox_init sets up an empty box, each msgbox_printf adds a line and grows the box, and
 * msgbox_show saves the cells below, draws, waits and puts them back. The box owns its line copies
 * and the saved cells, which msgbox_free gives up.
 */
#include <textui/menus/message_box.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace textui {

namespace {

// Every key the user typed so far, taken out unread.
void discard_waiting_keys() {
  // Before the first get_event no function is chosen yet; the standard one drains as well.
  const std::uint16_t read_fn = kbd_read_fn() == 0x10 ? 0x10 : 0x00;
  while (read_key(static_cast<std::uint16_t>(read_fn + 1)) != 0) read_key(read_fn);
}

void wait_for_acknowledgement() {
  // Keys typed ahead are dropped first, or an earlier Enter would close the box before it could be
  // read.
  discard_waiting_keys();
  for (;;) {
    const KeyCode ev = get_event(1);
    if (key_char(ev) == CH_ENTER || key_char(ev) == CH_ESC || ev == KEY_MOUSE_LEFT ||
        ev == KEY_MOUSE_RIGHT)
      return;
  }
}

void release_saved(MessageBox* box) {
  SavedCells saved{};
  saved.cells = box->saved;
  saved_cells_release(&saved);
  box->saved = saved.cells;
}

}  // namespace

std::int16_t msgbox_init(MessageBox* box, const char* title, std::uint8_t title_attr,
                         std::uint8_t frame_attr, std::uint8_t text_attr, std::uint8_t style) {
  if (style < FRAME_SINGLE || style > FRAME_BLANK || title == nullptr) return 1;
  code_page_note_text("msgbox_init", title);
  box->input_on = 0;
  box->input_attr = frame_attr;
  box->input_row = 0;
  box->input_col = 0;
  box->input_buf = nullptr;
  box->width = static_cast<std::int16_t>(std::strlen(title) + 4);
  // Only the two frame rows; height stays line_count + 2, and msgbox_show refuses a box without
  // lines.
  box->height = 2;
  box->saved = nullptr;
  box->title = title;
  box->title_attr = title_attr;
  box->frame_attr = frame_attr;
  box->text_attr = text_attr;
  box->style = style;
  box->line_count = 0;
  for (char*& line : box->lines) line = nullptr;
  box->active = 1;
  return 0;
}

std::int16_t msgbox_printf(MessageBox* box, const char* format, ...) {
  if (box->active == 0 || box->line_count >= MSGBOX_MAX_LINES) return 1;
  char buf[MSGBOX_FORMAT_MAX + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  // vsnprintf returns the full length even when it cuts the text, so a line that is too long is
  // refused, not shortened.
  if (n < 0 || n > MSGBOX_FORMAT_MAX) return 1;
  code_page_note_text("msgbox_printf", buf);

  std::size_t len = 0;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(buf[i]);
    if (c >= 1 && c <= 31) continue;
    // Compacts in place: len never passes i, so no unread character is overwritten. "a\tb" becomes
    // "ab".
    buf[len++] = static_cast<char>(c);
  }
  buf[len] = '\0';
  len = std::strlen(buf);  // an embedded NUL ends the line
  if (static_cast<int>(len) > screen_state().screen_width - 4) return 1;

  // Copying comes before any change to the box, so a failed allocation leaves it as it was.
  char* copy = new (std::nothrow) char[len + 1];
  if (copy == nullptr) return 1;
  std::memcpy(copy, buf, len + 1);
  // The 4 extra columns are the frame and one blank on each side, so a line of 10 needs a width of
  // 14.
  if (static_cast<int>(len) + 4 > box->width) box->width = static_cast<std::int16_t>(len + 4);
  box->lines[box->line_count++] = copy;
  ++box->height;
  // The saved cells were sized for the box as it was; the next show takes them anew.
  release_saved(box);
  return 0;
}

std::int16_t msgbox_show(MessageBox* box, std::int16_t x, std::int16_t y) {
  const ScreenState st = screen_state();
  if (box->active == 0) return 1;
  const int right = x + box->width - 1;
  const int bottom = y + box->height - 1;
  if (x < 1 || y < 1 || right > st.screen_width || bottom > st.screen_height) return 1;
  if (box->height < 3 || box->width < 3) return 1;
  if (box->input_on != 0 && box->input_buf == nullptr) return 1;
  // The cells of an earlier show are reused: the box has kept its size since.
  SavedCells saved{x, y, box->width, box->height, box->saved};
  if (!saved_cells_save(&saved)) return 1;
  // The cells stay with the box after the show ends; msgbox_printf and msgbox_free release them.
  box->saved = saved.cells;

  screen_set_window(x, y, right, bottom);
  set_cursor_shape(CURSOR_HIDDEN);
  draw_frame(1, 1, box->width, box->height, box->frame_attr, box->title_attr, box->style,
             box->title);
  // Shrinks the window to the interior so clearing it spares the frame; positions below count from
  // inside the frame.
  screen_set_window(x + 1, y + 1, right - 1, bottom - 1);
  screen_set_attr(box->text_attr);
  screen_clear_window();
  for (int i = 0; i < box->line_count; ++i) {
    screen_gotoxy(2, i + 1);
    screen_puts(box->lines[i]);
  }

  if (box->input_on != 0) {
    screen_gotoxy(box->input_col + 1, box->input_row);
    screen_set_attr(box->input_attr);
    edit_line(box->input_buf);
  } else {
    // Screen readers follow the terminal cursor: point it at the first text line.
    int focus_x = 0, focus_y = 0;
    platform_focus(&focus_x, &focus_y);
    platform_set_focus(x + 2, y + 1);
    wait_for_acknowledgement();
    platform_set_focus(focus_x, focus_y);
  }

  saved_cells_restore(&saved);
  restore_console_state(st);
  set_cursor_shape(CURSOR_NORMAL);
  return 0;
}

// Afterwards msgbox_printf and msgbox_show return 1 until msgbox_init is called.
std::int16_t msgbox_free(MessageBox* box) {
  box->active = 0;
  for (int i = 0; i < box->line_count && i < MSGBOX_MAX_LINES; ++i) {
    delete[] box->lines[i];
    box->lines[i] = nullptr;
  }
  box->line_count = 0;
  release_saved(box);
  return 0;
}

}  // namespace textui
