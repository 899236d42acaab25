// The confirmation box.
#include <textui/console.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>
#include <textui/windows/confirm_box.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace textui {

namespace {

inline constexpr int BOX_HEIGHT = 3;

bool is_answer(KeyCode ev) {
  const std::uint8_t c = key_char(ev);
  return c == 'y' || c == 'Y' || c == 'n' || c == 'N' || ev == KEY_MOUSE_LEFT ||
         ev == KEY_MOUSE_RIGHT;
}

bool is_yes(KeyCode ev) {
  const std::uint8_t c = key_char(ev);
  return c == 'y' || c == 'Y' || ev == KEY_MOUSE_LEFT;
}

}  // namespace

std::int16_t confirm_box(std::int16_t x, std::int16_t y, std::uint8_t frame_attr,
                         std::uint8_t text_attr, const char* format, ...) {
  char prompt[CONFIRM_FORMAT_MAX + 1];
  va_list args;
  va_start(args, format);
  const int formatted = std::vsnprintf(prompt, sizeof prompt, format, args);
  va_end(args);
  if (formatted < 0) prompt[0] = '\0';
  code_page_note_text("confirm_box", prompt);
  std::size_t n = 0;
  for (const char* p = prompt; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20) continue;
    prompt[n++] = static_cast<char>(c);
  }
  prompt[n] = '\0';

  const ScreenState st = screen_state();
  const char* text = prompt;
  // The box stays where asked only with a free column to its right; one that would start
  // before the screen or run below it goes to the fallback place as well, so that its cells
  // can be saved and put back.
  if (x < 1 || y < 1 || y + BOX_HEIGHT - 1 > st.screen_height ||
      x + static_cast<int>(n) > st.screen_width - 4) {
    text = CONFIRM_FALLBACK_PROMPT;
    x = CONFIRM_FALLBACK_X;
    y = CONFIRM_FALLBACK_Y;
    n = std::strlen(CONFIRM_FALLBACK_PROMPT);
    if (x + static_cast<int>(n) + 3 > st.screen_width || y + BOX_HEIGHT - 1 > st.screen_height)
      return 0;
  }
  const int width = static_cast<int>(n) + 4;

  SavedCells saved{x, y, static_cast<std::int16_t>(width), BOX_HEIGHT, nullptr};
  if (!saved_cells_save(&saved)) return 0;

  draw_frame(x, y, static_cast<std::int16_t>(width), BOX_HEIGHT, frame_attr, 0, FRAME_DOUBLE, "");
  screen_set_attr(text_attr);
  put_text_at(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1), " ");
  put_text_at(static_cast<std::int16_t>(x + 2), static_cast<std::int16_t>(y + 1), text);
  put_text_at(static_cast<std::int16_t>(x + n + 2), static_cast<std::int16_t>(y + 1), " ");
  set_cursor_shape(CURSOR_HIDDEN);

  // Screen readers follow the terminal cursor: point it at the question.
  int focus_x = 0, focus_y = 0;
  platform_focus(&focus_x, &focus_y);
  platform_set_focus(x + 2, y + 1);
  KeyCode ev = get_event(1);
  while (!is_answer(ev)) ev = get_event(1);
  platform_set_focus(focus_x, focus_y);

  set_cursor_shape(CURSOR_NORMAL);
  screen_set_attr(st.attr);
  saved_cells_restore(&saved);
  saved_cells_release(&saved);
  return is_yes(ev) ? 1 : 0;
}

}  // namespace textui
