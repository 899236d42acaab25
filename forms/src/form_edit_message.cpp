// Form editing: the refusal message, on the row under the form, or in a box over it where the
// form reaches the screen's bottom, with the cells under it saved and put back.
#include <algorithm>
#include <cstring>

#include <textui/console/screen_primitives.h>

#include "form_edit_internal.h"

namespace textui {

void message_hide(EditMessage* m) {
  saved_cells_restore(&m->under);
  saved_cells_release(&m->under);
}

void message_show(EditMessage* m, const Form* form, int field_y, const char* text,
                  std::uint8_t attr) {
  message_hide(m);
  const int sw = screen_width();
  const int sh = screen_height();
  if (sw < 5) return;
  char shown[FORM_EDIT_MESSAGE_MAX + 1];
  const int len = std::min<int>(static_cast<int>(strnlen(text, FORM_EDIT_MESSAGE_MAX)), sw - 4);
  std::memcpy(shown, text, static_cast<std::size_t>(len));
  shown[len] = '\0';

  const int below = form->row + form->height;
  const bool line = below <= sh;
  int x, y, w, h;
  if (line) {
    // As wide as the form, or as the text needs.
    w = std::min(sw, std::max<int>(form->width, len + 2));
    h = 1;
    y = below;
  } else {
    w = len + 4;
    h = 3;
    // Under the field when there is room, else over it: never on the field itself.
    y = field_y + 3 <= sh ? field_y + 1 : std::max(1, field_y - 3);
    if (y + 2 > sh) return;
  }
  x = std::clamp(form->column + (form->width - w) / 2, 1, sw - w + 1);
  SavedCells& under = m->under;
  under = SavedCells{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), nullptr};
  // Without room for the cells the message would stay on the screen: none is shown.
  if (!saved_cells_save(&under)) return;

  const std::uint8_t old_attr = screen_attr();
  screen_set_attr(attr);
  char row[SCREEN_MAX_COLUMNS + 1];
  const int pad = line ? (w - len) / 2 : 1;
  const int inner = line ? w : w - 2;
  std::memset(row, ' ', static_cast<std::size_t>(inner));
  std::memcpy(row + pad, shown, static_cast<std::size_t>(len));
  row[inner] = '\0';
  if (line) {
    put_text_at(under.left, under.top, row);
  } else {
    draw_frame(under.left, under.top, under.width, 3, attr, attr, FRAME_SINGLE, nullptr);
    put_text_at(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1), row);
  }
  screen_set_attr(old_attr);
}

}  // namespace textui
