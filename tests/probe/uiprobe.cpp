// uiprobe: the C++ interface's terminal object for the end-to-end tests. It shows a menu;
// choosing "Throw" throws from the item's action, out of the menu's loop, past the Terminal,
// to main, which logs "caught: restored" (or "caught: raw" if the terminal's modes were not
// given back by then) on stderr and ends with 4; "Return" ends with 0; Esc with 3.
#include <termios.h>
#include <textui/ui.h>
#include <textui/ui/terminal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

termios g_before{};

int run() {
  textui::ui::Terminal terminal;
  if (!terminal) return 1;
  auto menu = textui::ui::Menu::create(
      "uiprobe",
      {{"&Throw", [] { throw std::runtime_error("thrown from an action"); }}, {"&Return"}});
  if (!menu) return 2;
  auto chosen = menu->run(10, 5);
  return chosen && *chosen ? 0 : 3;
}

}  // namespace

int main() {
  tcgetattr(STDIN_FILENO, &g_before);
  try {
    return run();
  } catch (const std::exception&) {
    termios now{};
    tcgetattr(STDIN_FILENO, &now);
    const bool same = now.c_lflag == g_before.c_lflag && now.c_iflag == g_before.c_iflag;
    std::fprintf(stderr, "caught: %s\n", same ? "restored" : "raw");
    return 4;
  }
}
