/*
 * Draws a row of titles on the top screen line and runs the keyboard and mouse dialogue that moves
 * between them and opens their pull-down menus. bar_init fills the bar, bar_run lays out the
 * titles and loops over three steps until a choice or Esc, and bar_close puts the covered line
 * back. A choice leaves its pull-down on the screen and its number in last_title, so the next
 * bar_run can reopen it or bar_close_pulldown can hide it. Titles are numbered from 1 outside and
 * from 0 inside.
 */
#include <textui/menus/menu_bar.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>

#include <cstring>

#include "menus_internal.h"

namespace textui {

using menus_detail::displayed_text;
using menus_detail::hot_letter_matches;
using menus_detail::hot_mark_position;

namespace {

int title_count(const MenuBar* bar) {
  int n = 0;
  // Counting stops past the limit: such a bar is refused anyway.
  while (n <= BAR_MAX_TITLES && bar->titles[n]) ++n;
  return n;
}

int displayed_length(const MenuBar* bar, int index) {
  return static_cast<int>(std::strlen(displayed_text(bar->titles[index], bar->hot_attr)));
}

// Redraws the old title before storing the new index, because the index is what says which title
// loses the highlight. The selected attribute stays set on return.
void move_highlight(const MenuBar* bar, const std::int16_t* title_col, std::int16_t* index,
                    int to) {
  screen_set_attr(bar->title_attr);
  bar_draw_title(bar, title_col[*index], *index, 0);
  *index = static_cast<std::int16_t>(to);
  screen_set_attr(bar->selected_attr);
  bar_draw_title(bar, title_col[*index], *index, 1);
}

// One bar_run call: the layout and the application's pull-down options.
struct BarRun {
  MenuBar* bar;
  int n;
  std::int16_t col[BAR_MAX_TITLES];
  std::uint8_t options[BAR_MAX_TITLES];
  std::int16_t cur;
  ScreenState st;
  int focus_x, focus_y;  // the hint before the bar, put back when it ends

  PopupMenu* menu() const { return bar->menus[cur]; }
  void move(int to) { move_highlight(bar, col, &cur, to); }
  // Wraps at both ends: with 4 titles, left from 0 goes to 3 and right from 3 goes to 0.
  void move_prev() { move(cur == 0 ? n - 1 : cur - 1); }
  void move_next() { move(cur == n - 1 ? 0 : cur + 1); }
  // Screen readers follow the terminal cursor: point it at the selected title.
  void focus() const { platform_set_focus(col[cur], 1); }

  void help() const {
    if (bar->help) {
      bar->help(static_cast<std::int16_t>(cur + 1));
      set_cursor_shape(CURSOR_HIDDEN);
    } else {
      beep();
    }
  }

  // Every way out after the options have been replaced goes through here, so an added exit must
  // too; otherwise the pull-downs keep the bar's options. Callers pass 0 and -1 for Esc.
  std::int16_t leave(std::int16_t* menu_no, std::int16_t* option_no, std::int16_t m,
                     std::int16_t o) {
    *menu_no = m;
    *option_no = o;
    // In reverse, so a pull-down hung under two titles gets its first saved value back.
    for (int i = n - 1; i >= 0; --i)
      if (bar->menus[i]) bar->menus[i]->options = options[i];
    platform_set_focus(focus_x, focus_y);
    screen_set_attr(st.attr);
    set_cursor_shape(CURSOR_NORMAL);
    return 0;
  }
};

}  // namespace

// Keeps the titles and menus pointers, so both arrays must outlive the bar. The two run in
// parallel: titles ends with a null pointer, and a null in menus means a title without a
// pull-down. It clears saved_line without releasing it, so a bar that has run needs bar_close
// first.
std::int16_t bar_init(MenuBar* bar, std::uint8_t bar_attr, std::uint8_t title_attr,
                      std::uint8_t selected_attr, const char* const* titles, std::uint8_t hot_attr,
                      PopupMenu* const* menus) {
  for (const char* const* t = titles; t != nullptr && *t != nullptr; ++t)
    code_page_note_text("bar_init", *t);
  bar->bar_attr = bar_attr;
  bar->title_attr = title_attr;
  bar->selected_attr = selected_attr;
  bar->titles = titles;
  bar->menus = menus;
  bar->help = nullptr;
  bar->last_title = 0;
  bar->ready = 1;
  bar->saved_line = nullptr;
  bar->hot_attr = hot_attr;
  return 0;
}

// Call after bar_init, which clears the callback.
std::int16_t bar_set_help(MenuBar* bar, HelpCallback callback) {
  bar->help = callback;
  return 0;
}

void bar_draw_title(const MenuBar* bar, std::int16_t column, std::int16_t index,
                    std::int16_t selected) {
  const std::uint8_t attr = screen_attr();
  const char* entry = bar->titles[index];
  const char* text = displayed_text(entry, bar->hot_attr);
  put_text_at(column, 1, text);
  if (bar->hot_attr != 0 && !selected) {
    const int k = hot_mark_position(entry, bar->hot_attr);
    if (k >= 0) {
      const char mark[2] = {text[k], '\0'};
      screen_set_attr(bar->hot_attr);
      put_text_at(static_cast<std::int16_t>(column + k), 1, mark);
    }
  }
  screen_set_attr(attr);
}

// On a match the highlight moves and the event becomes BAR_SELECTED, which tells the caller the
// key was used. The first title with the letter wins; otherwise the event stays as it was.
void bar_hotkey(const MenuBar* bar, const std::int16_t* title_col, std::int16_t* index,
                KeyCode* event) {
  if (bar->hot_attr == 0) return;
  const int n = title_count(bar);
  for (int i = 0; i < n && i < BAR_MAX_TITLES; ++i) {
    if (hot_letter_matches(bar->titles[i], key_char(*event))) {
      move_highlight(bar, title_col, index, i);
      *event = BAR_SELECTED;
      return;
    }
  }
}

void bar_mouse(const MenuBar* bar, const std::int16_t* title_col, std::int16_t* index,
               KeyCode* event) {
  if (!(mouse_flags() & MOUSE_ACTIVE)) return;
  if (*event == KEY_MOUSE_RIGHT) {
    beep();
    return;
  }
  if (*event != KEY_MOUSE_LEFT) return;
  std::int16_t col = 0, row = 0;
  mouse_last_position(&col, &row);
  if (row != 0) return;
  // Mouse positions count from 0 and title columns from 1. A title of 4 characters at column 18
  // takes columns 18 to 21, so it is hit by mouse columns 17 to 20.
  const int column = col + 1;
  const int n = title_count(bar);
  for (int i = 0; i < n && i < BAR_MAX_TITLES; ++i) {
    if (title_col[i] <= column && column < title_col[i] + displayed_length(bar, i)) {
      move_highlight(bar, title_col, index, i);
      *event = BAR_SELECTED;
      return;
    }
  }
}

std::int16_t bar_run(MenuBar* bar, std::int16_t* menu_no, std::int16_t* option_no) {
  // The refusals come before the options are replaced, so returning 1 leaves no options to put
  // back and does not write the two results.
  if (bar->ready != 1) return 1;
  BarRun run{};
  run.bar = bar;
  run.st = screen_state();
  platform_focus(&run.focus_x, &run.focus_y);
  const int W = run.st.screen_width;
  run.n = title_count(bar);
  if (run.n < BAR_MIN_TITLES || run.n > BAR_MAX_TITLES) return 1;
  int sum = 0;
  for (int i = 0; i < run.n; ++i) sum += displayed_length(bar, i);
  // Titles longer than the screen would lay out off its edge.
  if (sum > W) return 1;
  // The top line is saved by the first run only; later runs find the bar drawn over it.
  if (bar->saved_line == nullptr) {
    SavedCells line{1, 1, static_cast<std::int16_t>(W), 1, nullptr};
    if (!saved_cells_save(&line)) return 1;
    bar->saved_line = line.cells;
  }

  for (int i = 0; i < run.n; ++i) {
    if (PopupMenu* m = bar->menus[i]) {
      run.options[i] = m->options;
      m->options = BAR_PULLDOWN_OPTIONS;
    }
  }
  // The free columns are split into equal gaps, and the rounding remainder goes to the margins.
  // With lengths 4, 4 and 5 on 80 columns, 67 are free: gap 67 / 4 = 16, margin (67 - 32) / 2 =
  // 17, and the titles start at columns 18, 38 and 58.
  const int gap = (W - sum) / (run.n + 1);
  const int margin = (W - sum - (run.n - 1) * gap) / 2;
  run.col[0] = static_cast<std::int16_t>(margin + 1);
  for (int i = 1; i < run.n; ++i)
    run.col[i] = static_cast<std::int16_t>(run.col[i - 1] + displayed_length(bar, i - 1) + gap);

  char blanks[SCREEN_MAX_COLUMNS + 1];
  const int blank_len = W < SCREEN_MAX_COLUMNS ? W : SCREEN_MAX_COLUMNS;
  std::memset(blanks, ' ', static_cast<std::size_t>(blank_len));
  blanks[blank_len] = '\0';
  screen_set_attr(bar->bar_attr);
  put_text_at(1, 1, blanks);
  screen_set_attr(bar->title_attr);
  for (int i = 0; i < run.n; ++i) bar_draw_title(bar, run.col[i], static_cast<std::int16_t>(i), 0);

  const bool resume = bar->last_title != 0 && bar->last_title <= run.n;
  run.cur = static_cast<std::int16_t>(resume ? bar->last_title - 1 : 0);
  screen_set_attr(bar->selected_attr);
  bar_draw_title(bar, run.col[run.cur], run.cur, 1);
  set_cursor_shape(CURSOR_HIDDEN);

  enum class Step { bar_mode, open_step, open_mode };
  // A pull-down still on the screen from the last run goes straight to open_step; one hidden since
  // leaves only its title highlighted.
  const PopupMenu* open_menu = resume ? run.menu() : nullptr;
  Step step =
      (open_menu && (open_menu->x != 0 || open_menu->y != 0)) ? Step::open_step : Step::bar_mode;
  bool by_enter = false;  // the open step was reached by character 13 in bar mode

  for (;;) {
    switch (step) {
      case Step::bar_mode: {
        screen_set_attr(bar->selected_attr);
        bar_draw_title(bar, run.col[run.cur], run.cur, 1);
        set_cursor_shape(CURSOR_HIDDEN);
        run.focus();
        KeyCode ev = get_event(1);
        if (bar->hot_attr != 0) bar_hotkey(bar, run.col, &run.cur, &ev);
        if (mouse_flags() & MOUSE_ACTIVE) bar_mouse(bar, run.col, &run.cur, &ev);
        if (ev == KC_DOWN && run.menu() == nullptr) break;
        if (key_char(ev) == CH_ENTER || ev == KC_DOWN) {
          by_enter = key_char(ev) == CH_ENTER;
          step = Step::open_step;
        } else if (ev == KC_LEFT) {
          run.move_prev();
        } else if (ev == KC_RIGHT) {
          run.move_next();
        } else if (ev == KC_F1) {
          run.help();
        } else if (key_char(ev) == CH_ESC) {
          return run.leave(menu_no, option_no, 0, -1);
        }
        break;
      }
      case Step::open_step: {
        PopupMenu* m = run.menu();
        const std::int16_t title_no = static_cast<std::int16_t>(run.cur + 1);
        // With no pull-down, Enter from bar mode chooses the title itself; arriving from a
        // neighbour only waits in open_mode, so the user can pass on to the next title.
        if (m == nullptr) {
          if (by_enter) {
            bar->last_title = static_cast<std::uint8_t>(title_no);
            return run.leave(menu_no, option_no, title_no, 0);
          }
          step = Step::open_mode;
          break;
        }
        int x = run.col[run.cur];
        // Moves the box left so it ends at the last column: at column 70 with width 20 on 80
        // columns, 89 is too far and x becomes 61.
        if (x + m->width - 1 > W) x = W - m->width + 1;
        menu_show(m, static_cast<std::int16_t>(x), BAR_PULLDOWN_ROW);
        const std::int16_t r = menu_run(m);
        if (r == -MENU_END_ESC) {
          // Forgetting the title makes the next run start at the first one unless something is
          // chosen before.
          bar->last_title = 0;
          menu_hide(m);
          step = Step::bar_mode;
        } else if (r == -MENU_END_LEFT || r == -MENU_END_RIGHT) {
          menu_hide(m);
          if (r == -MENU_END_LEFT) {
            run.move_prev();
          } else {
            run.move_next();
          }
          // step stays open_step, so the loop opens the neighbour's pull-down at once; clearing
          // by_enter keeps a title without one from ending the run.
          by_enter = false;
        } else {
          bar->last_title = static_cast<std::uint8_t>(title_no);
          return run.leave(menu_no, option_no, title_no, r);
        }
        break;
      }
      case Step::open_mode: {
        set_cursor_shape(CURSOR_HIDDEN);
        run.focus();
        KeyCode ev = get_event(1);
        if (bar->hot_attr != 0) {
          bar_hotkey(bar, run.col, &run.cur, &ev);
          if (ev != BAR_SELECTED && (mouse_flags() & MOUSE_ACTIVE))
            bar_mouse(bar, run.col, &run.cur, &ev);
          if (ev == BAR_SELECTED) {
            bar->last_title = static_cast<std::uint8_t>(run.cur + 1);
            by_enter = false;
            step = Step::open_step;
            break;
          }
        }
        if (ev == KC_LEFT || ev == KC_RIGHT) {
          if (ev == KC_LEFT) {
            run.move_prev();
          } else {
            run.move_next();
          }
          by_enter = false;
          step = Step::open_step;
        } else if (key_char(ev) == CH_ESC) {
          bar->last_title = 0;
          return run.leave(menu_no, option_no, 0, -1);
        } else if (key_char(ev) == CH_ENTER) {
          bar->last_title = static_cast<std::uint8_t>(run.cur + 1);
          return run.leave(menu_no, option_no, static_cast<std::int16_t>(run.cur + 1), 0);
        } else if (ev == KC_F1) {
          run.help();
        }
        break;
      }
    }
  }
}

// last_title is kept, so the next bar_run highlights the same title but opens nothing. Returns 1
// when no pull-down is open.
std::int16_t bar_close_pulldown(MenuBar* bar) {
  if (bar->ready == 0) return 1;
  const int n = title_count(bar);
  if (bar->last_title == 0 || bar->last_title > n || bar->last_title > BAR_MAX_TITLES) return 1;
  PopupMenu* m = bar->menus[bar->last_title - 1];
  return m != nullptr ? menu_hide(m) : 1;
}

std::int16_t bar_close(MenuBar* bar) {
  if (bar->ready == 0) return 1;
  bar_close_pulldown(bar);
  SavedCells line{1, 1, static_cast<std::int16_t>(screen_state().screen_width), 1, bar->saved_line};
  saved_cells_restore(&line);
  saved_cells_release(&line);
  bar->saved_line = line.cells;
  // From here bar_run and both close functions return 1 until bar_init is called again.
  bar->ready = 0;
  return 0;
}

}  // namespace textui
