// A text window with input: asks for a name in the window and greets it, then names every
// key typed until Esc closes the window. Esc at the question ends at once with status 1.
#include <textui/terminal/terminal.h>
#include <textui/textui.h>

#include <cstdint>

using namespace textui;

int main() {
  if (!terminal_start()) return 1;

  // [guide textwin]
  TextWindow w{};
  win_open(&w, 10, 5, 50, 8, "Greeting", make_attr(15, 1), make_attr(7, 1), make_attr(14, 1),
           FRAME_SINGLE);
  win_printf(&w, "Your name: ");
  char name[21] = "";
  std::int16_t length = 0;
  win_input(&w, 20, name, &length);  // Enter keeps the text, Esc sets WIN_INPUT_ESCAPED
  if (length == WIN_INPUT_ESCAPED) {
    win_close(&w);
    return 1;
  }
  win_printf(&w, "\nHello, %s! Type keys, Esc ends.", length > 0 ? name : "stranger");
  // [/guide]

  // [guide keys]
  for (;;) {
    const KeyCode key = get_event(1);  // a key, or a click while mouse input is on
    if (key == KC_ESC) break;
    win_printf(&w, "\n0x%04X %s", key, key_name(key).c_str());  // scrolls in the window
  }
  win_close(&w);  // the screen under the window comes back
  // [/guide]
  return 0;
}
