// The line editor: a fixed-width field at the cursor, overwrite and insert mode.
#include <textui/console/input.h>
#include <textui/console/line_editor.h>
#include <textui/console/screen_primitives.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/screen.h>

#include <cstring>

#include "console_internal.h"

namespace textui {

namespace {

// Survives from one edit_line to the next; only Ins changes it.
std::int16_t g_insert_mode = 0;

struct Field {
  int x, y;  // window-relative start
  int max;   // characters the field holds
  char line[EDIT_MAX_LENGTH];
  int p;             // cursor index, 0..max
  char mask;         // what each character shows as, 0 for itself
  bool replace;      // the next printable key replaces the text
  bool refused;      // a character was refused since the last beep
  bool not_in_page;  // ...among them one the code page lacks, which beeps in every field
};

void place_cursor(const Field& f) { screen_gotoxy(f.x + f.p, f.y); }

int end_of_text(const Field& f) {
  int n = f.max;
  while (n > 0 && f.line[n - 1] == ' ') --n;
  return n;
}

// Rewrites the line from index `from` to its end and puts the cursor back at p.
void rewrite_from(const Field& f, int from) {
  if (f.mask == 0) {
    screen_gotoxy(f.x + from, f.y);
    screen_write(f.line + from, static_cast<std::size_t>(f.max - from));
  } else {
    // Where the text ends moves with any edit, so the whole line is drawn again.
    char shown[EDIT_MAX_LENGTH];
    const int n = end_of_text(f);
    std::memset(shown, f.mask, static_cast<std::size_t>(n));
    std::memset(shown + n, ' ', static_cast<std::size_t>(f.max - n));
    screen_gotoxy(f.x, f.y);
    screen_write(shown, static_cast<std::size_t>(f.max));
  }
  place_cursor(f);
}

void show_mode_cursor() { set_cursor_shape(g_insert_mode == 1 ? CURSOR_INSERT : CURSOR_NORMAL); }

// The caller's filter sees the line as it would be with c and may change c.
bool filtered(const Field& f, const EditLineOptions& opt, char* c) {
  if (opt.filter == nullptr) return true;
  char candidate[EDIT_MAX_LENGTH];
  std::memcpy(candidate, f.line, static_cast<std::size_t>(f.max));
  if (g_insert_mode == 1) {
    std::memmove(candidate + f.p + 1, candidate + f.p, static_cast<std::size_t>(f.max - 1 - f.p));
  }
  candidate[f.p] = *c;
  if (!opt.filter(candidate, f.max, f.p, opt.filter_data)) return false;
  *c = candidate[f.p];
  return true;
}

// The first character typed into a text meant to be replaced: the filter sees it alone.
void replace_text(Field& f, const EditLineOptions& opt, char c) {
  Field fresh = f;
  std::memset(fresh.line, ' ', static_cast<std::size_t>(f.max));
  fresh.p = 0;
  if (f.max == 0 || !filtered(fresh, opt, &c)) {
    f.refused = true;
    return;
  }
  fresh.line[0] = c;
  fresh.p = 1;
  fresh.replace = false;
  f = fresh;
  rewrite_from(f, 0);
}

void type_char(Field& f, const EditLineOptions& opt, char c) {
  if (f.replace) return replace_text(f, opt, c);
  const bool full = f.p >= f.max || (g_insert_mode == 1 && f.line[f.max - 1] != ' ');
  if (full || !filtered(f, opt, &c)) {
    f.refused = true;
    return;
  }
  if (g_insert_mode == 1) {
    std::memmove(f.line + f.p + 1, f.line + f.p, static_cast<std::size_t>(f.max - 1 - f.p));
  }
  if (f.mask == 0 && g_insert_mode == 0) {
    screen_putch(static_cast<std::uint8_t>(c));
    f.line[f.p++] = c;
    return;
  }
  f.line[f.p++] = c;
  rewrite_from(f, f.p - 1);
}

// A refusal beeps once the keys already typed are taken, so a paste sounds once.
void beep_if_refused(Field& f, const EditLineOptions& opt, bool keys_waiting) {
  if (!f.refused || keys_waiting) return;
  f.refused = false;
  if (opt.beep_refused || f.not_in_page) beep();
  f.not_in_page = false;
}

// Removes the character at index `at`; the last position becomes a blank.
void remove_at(Field& f, int at) {
  std::memmove(f.line + at, f.line + at + 1, static_cast<std::size_t>(f.max - 1 - at));
  f.line[f.max - 1] = ' ';
}

// Handles a key with character 0 by its scan code; false for a key it does not act on.
bool scan_key(Field& f, std::uint8_t scan) {
  switch (scan) {
    case SCAN_LEFT:
      if (f.p > 0) --f.p;
      break;
    case SCAN_RIGHT:
      if (f.p < f.max) ++f.p;
      break;
    case SCAN_HOME: f.p = 0; break;
    case SCAN_END: f.p = end_of_text(f); break;
    case SCAN_INS:
      g_insert_mode = static_cast<std::int16_t>(1 - g_insert_mode);
      show_mode_cursor();
      return true;
    case SCAN_DEL:
      if (f.p < f.max) {
        remove_at(f, f.p);
        rewrite_from(f, f.p);
      }
      return true;
    case SCAN_CTRL_END:
      std::memset(f.line, ' ', static_cast<std::size_t>(f.max));
      f.p = 0;
      rewrite_from(f, 0);
      return true;
    default: return false;
  }
  place_cursor(f);
  return true;
}

char* finish(EditBuffer* buf, const Field& f, bool accepted) {
  if (accepted) {
    // A filled last position keeps the whole line; otherwise trailing blanks go.
    const int n = end_of_text(f);
    buf->result_length = static_cast<std::uint8_t>(n);
    std::memcpy(buf->text, f.line, static_cast<std::size_t>(n));
    buf->text[n] = '\0';
  } else {
    buf->result_length = EDIT_ESCAPED;
    buf->text[0] = '\0';
  }
  kbd_set_paste_welcome(false);
  set_cursor_shape(CURSOR_NORMAL);
  return buf->text;
}

// A named key is matched as the editor reads keys: by its character byte, or by its scan byte
// when it has none.
bool named(const EditLineOptions& opt, KeyCode k) {
  for (int i = 0; i < opt.end_key_count; ++i) {
    const KeyCode e = opt.end_keys[i];
    const bool same = key_char(k) != 0 ? key_char(e) == key_char(k)
                                       : key_char(e) == 0 && key_scan(e) == key_scan(k);
    if (same) return true;
  }
  return false;
}

}  // namespace

void line_editor_reset_state() { g_insert_mode = 0; }

char* edit_line(EditBuffer* buf) { return edit_line_until(buf, nullptr, nullptr); }

char* edit_line_until(EditBuffer* buf, const EditLineOptions* options, EditLineEnd* end) {
  const EditLineOptions opt = options != nullptr ? *options : EditLineOptions{};
  Field f{};
  f.x = screen_wherex();
  f.y = screen_wherey();
  f.max = buf->max_length;
  f.mask = opt.mask;
  f.replace = opt.replace_on_type;
  const std::size_t given = strnlen(buf->text, static_cast<std::size_t>(f.max));
  std::memcpy(f.line, buf->text, given);
  std::memset(f.line + given, ' ', static_cast<std::size_t>(f.max) - given);
  show_mode_cursor();
  f.p = opt.start_pos < 0 ? 0 : opt.start_pos > f.max ? f.max : opt.start_pos;
  rewrite_from(f, 0);

  // Pasted text arrives as characters only while the editor waits for them.
  kbd_set_paste_welcome(true);
  for (;;) {
    const KeyCode k = get_event(1);
    const std::uint8_t ch = key_char(k);
    if (end != nullptr) *end = EditLineEnd{k, f.p, f.replace};
    const bool ends = named(opt, k) || ch == CH_ENTER || ch == CH_ESC;
    beep_if_refused(f, opt, !ends);
    if (ends) return finish(buf, f, ch != CH_ESC || named(opt, k));
    if (k == KEY_NOT_IN_PAGE) {
      // Text the screen's code page cannot hold: never a silent drop, whatever beep_refused.
      f.refused = f.not_in_page = true;
    } else if (ch == 0) {
      if (scan_key(f, key_scan(k))) f.replace = false;
    } else if (ch == CH_BACKSPACE) {
      f.replace = false;
      if (f.p > 0) {
        remove_at(f, f.p - 1);
        --f.p;
        rewrite_from(f, f.p);
      }
    } else if (ch >= 0x20) {
      type_char(f, opt, static_cast<char>(ch));
    }
    beep_if_refused(f, opt, key_waiting());
  }
}

}  // namespace textui
