// A pull-down menu bar above a text window: File and Help hang pull-downs under the top line,
// View has none. Each choice is written in the window (below the pull-downs, which would
// cover it); File/Quit asks for confirmation, and Esc on the bar ends the program too.
#include <textui/terminal/terminal.h>
#include <textui/textui.h>

#include <cstdint>

using namespace textui;

int main() {
  if (!terminal_start()) return 1;

  // [guide menubar]
  const char* const titles[] = {"FFile", "VView", "HHelp", nullptr};
  const char* const file_items[] = {"OOpen", "SSave", "QQuit", nullptr};
  const char* const help_items[] = {"KKeys", "AAbout", nullptr};
  PopupMenu file{}, help{};
  menu_init(&file, "File", make_attr(14, 3), make_attr(1, 3), make_attr(0, 3), make_attr(15, 1),
            make_attr(8, 3), 0, FRAME_SINGLE, file_items, make_attr(4, 3));
  menu_init(&help, "Help", make_attr(14, 3), make_attr(1, 3), make_attr(0, 3), make_attr(15, 1),
            make_attr(8, 3), 0, FRAME_SINGLE, help_items, make_attr(4, 3));
  PopupMenu* const menus[] = {&file, nullptr, &help};  // View has no pull-down
  MenuBar bar{};
  bar_init(&bar, make_attr(0, 7), make_attr(0, 7), make_attr(15, 1), titles, make_attr(4, 7),
           menus);
  // [/guide]

  TextWindow log{};
  win_open(&log, 1, 8, 80, 17, "Choices", make_attr(7, 0), make_attr(7, 0), make_attr(15, 0),
           FRAME_SINGLE);
  // [guide menubar-run]
  std::int16_t title = 0, item = 0;
  for (;;) {
    bar_run(&bar, &title, &item);  // title 0 after Esc on the bar
    if (title == 0) break;
    win_printf(&log, "title %d, item %d\n", title, item);
    if (title == 1 && item == 3 &&
        confirm_box(30, 16, make_attr(15, 4), make_attr(15, 4), "Quit? (y/n)") == 1) {
      break;
    }
  }
  bar_close(&bar);  // the pull-down and the bar go, the top line comes back
  // [/guide]
  win_close(&log);
  return 0;
}
