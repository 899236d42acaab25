// Form editing: moving through the fields of a shown form, editing the current one, taking its
// value on the way out, accepting and cancelling.
#include <textui/forms/form_edit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <textui/console.h>
#include <textui/forms/convert.h>
#include <textui/forms/display.h>
#include <textui/forms/validate.h>
#include <textui/platform/ascii.h>
#include <textui/platform/device.h>

#include "form_edit_internal.h"

namespace textui {
namespace {

// What on_change said as it refused the value being taken; empty: nothing.
char refusal[FORM_EDIT_MESSAGE_MAX + 1] = "";

constexpr KeyCode kCtrlEnter = 0x1C0A;
// Every key that ends the line editor in a field; Enter and Esc too, so the text stays.
constexpr KeyCode kEditorEnds[] = {KC_TAB,     KC_SHIFT_TAB, KC_UP,  KC_DOWN,       KC_F10,
                                   kCtrlEnter, KC_ENTER,     KC_ESC, KEY_MOUSE_LEFT};

enum class Move { none, next, previous, accept, cancel, click };

bool editable(const FormField* f) {
  return (f->flags & FF_PROTECTED) == 0 && f->type >= FT_LONG && f->type <= FT_CHOICE;
}

// What a key does wherever the user is.
Move move_of(KeyCode k, bool last_field) {
  const std::uint8_t ch = key_char(k);
  if (ch == CH_TAB) return Move::next;
  if (ch == CH_ENTER) return last_field ? Move::accept : Move::next;
  if (ch == key_char(kCtrlEnter)) return Move::accept;
  if (ch == CH_ESC) return Move::cancel;
  if (ch != 0) return Move::none;
  if (k == KEY_MOUSE_LEFT) return Move::click;
  switch (key_scan(k)) {
    case SCAN_DOWN: return Move::next;
    case SCAN_UP:
    case key_scan(KC_SHIFT_TAB): return Move::previous;
    case SCAN_F10: return Move::accept;
    default: return Move::none;
  }
}

// Values as they were when editing began, to put back on cancel.
struct StartValues {
  FieldValue values[FORM_MAX_FIELDS];
  char* texts = nullptr;  // every FT_STRING text, each width + 1 bytes
};

bool take_start(const Form* form, StartValues* s) {
  std::size_t bytes = 0;
  for (int i = 0; i < form->field_count; ++i) {
    const FormField* f = form->fields[i];
    if (f->type == FT_STRING) bytes += f->width + 1u;
  }
  s->texts = static_cast<char*>(std::malloc(bytes != 0 ? bytes : 1));
  if (s->texts == nullptr) return false;
  char* at = s->texts;
  for (int i = 0; i < form->field_count; ++i) {
    const FormField* f = form->fields[i];
    s->values[i] = f->value;
    if (f->type == FT_STRING) {
      std::memcpy(at, f->value.as_text, f->width + 1u);
      at += f->width + 1u;
    }
  }
  return true;
}

// Every value back as it was, without on_change: the user's changes are undone, not new ones.
void put_back_start(Form* form, const StartValues& s) {
  const char* at = s.texts;
  for (int i = 0; i < form->field_count; ++i) {
    FormField* f = form->fields[i];
    if (f->type == FT_STRING) {
      std::memcpy(f->value.as_text, at, f->width + 1u);
      at += f->width + 1u;
    } else if (f->type != FT_TEXT) {
      f->value = s.values[i];
    }
    form_draw_field(form, static_cast<std::int16_t>(i));
  }
}

struct Session {
  Form* form = nullptr;
  FormEditOptions opt;
  int cur = -1;   // index of the current field
  int last = -1;  // index of the last editable field
  // The current field on the screen: where it starts, the cells it may cover, their old cells.
  int x = 0, y = 0, w = 0;
  SavedCells under{};
  // Its editor: the text as it stands, the text as it was entered, the cursor.
  EditBuffer buf{};
  char entered[EDIT_MAX_LENGTH + 1]{};
  int pos = 0;
  bool fresh = false;    // entered by a key that moves: the first printable key replaces the text
  bool refused = false;  // FT_LOGICAL, FT_CHOICE: a character refused since the last beep
  FieldValue pending{};  // FT_LOGICAL and FT_CHOICE: the value shown
  EditMessage message;
};

FormField* current(Session& s) { return s.form->fields[s.cur]; }

// A hidden field's cells hold blanks or the mask, never its text, so the highlight shows as is.
std::uint8_t highlight_attr(const Session& s, const FormField* f) {
  std::uint8_t a = s.opt.highlight;
  if (a == 0) a = static_cast<std::uint8_t>((f->colour & 0x07) << 4 | (f->colour >> 4 & 0x07));
  return a;
}

bool hidden(const FormField* f) { return (f->flags & FF_HIDDEN) != 0; }

int interior_right(const Form* form) { return form->column + form->width - 2; }

// Columns the field shows in, or its editor takes, within the form's interior.
int extent(const Form* form, const FormField* f, int x) {
  // A form file may place a field off the interior: it is not drawn into there either.
  if (f->row < 1 || f->row > form->height - 2 || f->column < 1) return 0;
  int n = static_cast<int>(std::strlen(field_format(f)));
  if (edited_in_editor(f)) n = std::max(n, edit_length(f));
  return std::max(0, std::min(n, interior_right(form) - x + 1));
}

// The text the editor gives back for a text left as it was.
void as_untouched(const char* text, int length, char* out) {
  int n = static_cast<int>(strnlen(text, static_cast<std::size_t>(length)));
  if (n < length) {
    while (n > 0 && text[n - 1] == ' ') --n;
  }
  std::memcpy(out, text, static_cast<std::size_t>(n));
  out[n] = '\0';
}

void draw_pending(Session& s) {
  FormField shown = *current(s);
  shown.value = s.pending;
  screen_set_attr(highlight_attr(s, current(s)));
  char text[SCREEN_MAX_COLUMNS + 1];
  std::snprintf(text, sizeof text, "%-*.*s", s.w, s.w, hidden(&shown) ? "" : field_format(&shown));
  put_text_at(static_cast<std::int16_t>(s.x), static_cast<std::int16_t>(s.y), text);
}

// by_key: entered by a key that moves (or at the start), not by a click.
void enter_field(Session& s, int index, bool by_key) {
  s.cur = index;
  s.fresh = by_key;
  FormField* f = current(s);
  s.x = s.form->column + f->column;
  s.y = s.form->row + f->row;
  s.w = extent(s.form, f, s.x);
  s.under = SavedCells{static_cast<std::int16_t>(s.x), static_cast<std::int16_t>(s.y),
                       static_cast<std::int16_t>(s.w), 1, nullptr};
  saved_cells_save(&s.under);
  s.pos = 0;
  if (edited_in_editor(f)) {
    s.buf.max_length = static_cast<std::uint8_t>(std::min(edit_length(f), s.w));
    edit_text(f, s.buf.text, s.buf.max_length + 1u);
    as_untouched(s.buf.text, s.buf.max_length, s.entered);
    // The editor fills its own length; the rest of the field's cells join the highlight.
    screen_set_attr(highlight_attr(s, f));
    char blanks[SCREEN_MAX_COLUMNS + 1];
    std::memset(blanks, ' ', static_cast<std::size_t>(s.w));
    blanks[s.w] = '\0';
    put_text_at(static_cast<std::int16_t>(s.x), static_cast<std::int16_t>(s.y), blanks);
  } else {
    s.pending = f->value;
    draw_pending(s);
  }
}

void leave_field(Session& s) {
  message_hide(&s.message);
  saved_cells_restore(&s.under);
  saved_cells_release(&s.under);
  form_draw_field(s.form, static_cast<std::int16_t>(s.cur));
}

// Takes the current field's value: stored when changed and accepted, refused with the reason
// shown and the error beep otherwise.
bool take_value(Session& s) {
  FormField* f = current(s);
  FieldValue value{};
  char why[FORM_EDIT_MESSAGE_MAX + 1];
  if (edited_in_editor(f)) {
    if (std::strcmp(s.buf.text, s.entered) == 0) return true;
    if (!text_to_value(f, s.buf.text, &value, why)) {
      beep();
      message_show(&s.message, s.form, s.y, why, s.opt.message_attr);
      return false;
    }
  } else {
    if (s.pending.as_byte == f->value.as_byte) return true;
    value = s.pending;
  }
  // Validated already: a refusal now is on_change's, which may have said why.
  refusal[0] = '\0';
  if (form_set_value(s.form, static_cast<std::int16_t>(s.cur + 1), &value) != 0) {
    beep();
    message_show(&s.message, s.form, s.y, refusal[0] ? refusal : FORM_EDIT_VETOED,
                 s.opt.message_attr);
    return false;
  }
  return true;
}

int step(const Session& s, int from, int by) {
  const int n = s.form->field_count;
  for (int i = 1; i <= n; ++i) {
    const int at = ((from + by * i) % n + n) % n;
    if (editable(s.form->fields[at])) return at;
  }
  return from;
}

// The editable field under the last click, -1 for none.
int clicked_field(const Session& s) {
  std::int16_t col, row;
  mouse_last_position(&col, &row);
  const int cx = col + 1;
  const int cy = row + 1;
  for (int i = 0; i < s.form->field_count; ++i) {
    const FormField* f = s.form->fields[i];
    if (!editable(f)) continue;
    const int x = s.form->column + f->column;
    const int w = i == s.cur ? s.w : extent(s.form, f, x);
    if (cy == s.form->row + f->row && cx >= x && cx < x + w) return i;
  }
  return -1;
}

// The editor's cursor index for the last click, in the current field.
int clicked_column(const Session& s) {
  std::int16_t col, row;
  mouse_last_position(&col, &row);
  return std::clamp(col + 1 - s.x, 0, static_cast<int>(s.buf.max_length));
}

void choose_entry(Session& s, int by) {
  const int count = current(s)->choice_count;
  if (count == 0) return;
  const int v = s.pending.as_byte;
  int next = v < 1 || v > count ? 1 : (v - 1 + by + count) % count + 1;
  s.pending.as_byte = static_cast<std::uint8_t>(next);
}

bool choose_letter(Session& s, std::uint8_t ch) {
  const FormField* f = current(s);
  for (int i = 1; i <= f->choice_count; ++i) {
    const int n = (s.pending.as_byte - 1 + i) % f->choice_count + 1;
    const char* entry = choice_item(static_cast<std::int16_t>(n - 1), '|', f->choice_list);
    if (ascii_upper(static_cast<std::uint8_t>(entry[0])) == ascii_upper(ch)) {
      s.pending.as_byte = static_cast<std::uint8_t>(n);
      return true;
    }
  }
  return false;
}

// A printable character the field does not take is refused with the error beep, sounded
// once the keys already typed are taken.
void refuse_char(Session& s, std::uint8_t ch) {
  if (ch >= 0x20 && ch != 0x7F) s.refused = true;
}

// FT_LOGICAL and FT_CHOICE keys.
void value_key(Session& s, KeyCode k) {
  const FormField* f = current(s);
  const std::uint8_t ch = key_char(k);
  if (k == KEY_NOT_IN_PAGE) {
    s.refused = true;  // a character the code page lacks
    return;
  }
  if (f->type == FT_LOGICAL) {
    if (ch == ' ') {
      s.pending.as_byte = s.pending.as_byte != 0 ? 0 : 1;
    } else {
      const char word[2] = {static_cast<char>(ascii_upper(ch)), '\0'};
      const std::uint8_t v = ch >= 0x20 ? bool_parse(word, f->format) : BOOL_UNKNOWN;
      if (v == BOOL_UNKNOWN) return refuse_char(s, ch);
      s.pending.as_byte = v;
    }
  } else if (ch == ' ' || k == KC_RIGHT) {
    choose_entry(s, 1);
  } else if (k == KC_LEFT) {
    choose_entry(s, -1);
  } else if (ch > 0x20 && ch != 0x7F) {
    if (!choose_letter(s, ch)) return refuse_char(s, ch);
  } else {
    return;
  }
  draw_pending(s);
}

// Waits in the current field for a key that moves; the editor or the value keys take the rest.
KeyCode read_in_field(Session& s) {
  const FormField* f = current(s);
  // Screen readers follow the terminal cursor, also where a widget above hid it.
  platform_set_focus(s.x, s.y);
  if (edited_in_editor(f)) {
    EditLineOptions eo;
    eo.end_keys = kEditorEnds;
    eo.end_key_count = static_cast<int>(sizeof kEditorEnds / sizeof kEditorEnds[0]);
    eo.filter = edit_filter(f);
    eo.filter_data = const_cast<FormField*>(f);
    eo.start_pos = s.pos;
    // Blank for none: never the text itself.
    if (hidden(f)) eo.mask = s.opt.mask != 0 ? s.opt.mask : ' ';
    eo.replace_on_type = s.fresh;
    eo.beep_refused = true;
    screen_set_attr(highlight_attr(s, f));
    screen_gotoxy(s.x, s.y);
    EditLineEnd end{};
    edit_line_until(&s.buf, &eo, &end);
    s.pos = end.pos;
    s.fresh = end.replace_pending;
    return end.key;
  }
  for (;;) {
    screen_gotoxy(s.x, s.y);
    set_cursor_shape(CURSOR_NORMAL);
    const KeyCode k = get_event(1);
    const bool moves = move_of(k, false) != Move::none;
    if (!moves) value_key(s, k);
    if (s.refused && (moves || !key_waiting())) {
      s.refused = false;
      beep();
    }
    if (moves) return k;
  }
}

std::int16_t run(Session& s, StartValues& start) {
  for (;;) {
    const KeyCode k = read_in_field(s);
    const Move move = move_of(k, s.cur == s.last);
    int target = s.cur;
    switch (move) {
      case Move::none: continue;
      case Move::next: target = step(s, s.cur, 1); break;
      case Move::previous: target = step(s, s.cur, -1); break;
      case Move::click:
        target = clicked_field(s);
        if (target < 0) continue;
        if (target == s.cur) {
          s.pos = clicked_column(s);
          s.fresh = false;
          continue;
        }
        break;
      case Move::accept:
        if (!take_value(s)) continue;
        leave_field(s);
        return FORM_EDIT_ACCEPTED;
      case Move::cancel:
        message_hide(&s.message);
        if (s.opt.confirm_cancel != nullptr && s.opt.confirm_cancel(s.form) == 0) continue;
        leave_field(s);
        put_back_start(s.form, start);
        return FORM_EDIT_CANCELLED;
    }
    if (!take_value(s)) continue;
    leave_field(s);
    enter_field(s, target, move != Move::click);
    if (move == Move::click) s.pos = clicked_column(s);
  }
}

}  // namespace

std::int16_t form_edit(Form* form, std::int16_t* field_no, const FormEditOptions* options) {
  if (form == nullptr || form->state != FORM_SHOWN) return FORM_EDIT_REFUSED;
  int first = -1;
  int last = -1;
  for (int i = 0; i < form->field_count; ++i) {
    if (!editable(form->fields[i])) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return FORM_EDIT_REFUSED;
  StartValues start;
  if (!take_start(form, &start)) return FORM_EDIT_REFUSED;
  Session s;
  s.form = form;
  if (options != nullptr) s.opt = *options;
  if (s.opt.message_attr == 0) s.opt.message_attr = FORM_EDIT_MESSAGE_ATTR;
  s.last = last;

  const ScreenState outer = screen_state();
  int focus_x = 0, focus_y = 0;
  platform_focus(&focus_x, &focus_y);
  // Fields, editor and message are placed in screen coordinates.
  screen_set_window(1, 1, outer.screen_width, outer.screen_height);
  const int asked = field_no != nullptr ? *field_no - 1 : -1;
  enter_field(
      s, asked >= 0 && asked < form->field_count && editable(form->fields[asked]) ? asked : first,
      true);
  const std::int16_t result = run(s, start);
  if (field_no != nullptr) *field_no = static_cast<std::int16_t>(s.cur + 1);

  platform_set_focus(focus_x, focus_y);
  restore_console_state(outer);
  set_cursor_shape(CURSOR_NORMAL);
  std::free(start.texts);
  return result;
}

void form_refuse_with(const char* message) {
  std::snprintf(refusal, sizeof refusal, "%s", message != nullptr ? message : "");
}

}  // namespace textui
