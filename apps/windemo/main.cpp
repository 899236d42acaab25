// windemo: two text windows side by side; the left one asks how many numbered lines to print
// into the right one, until the answer counts 0 or Esc is confirmed; then the windows close
// one by one on key presses. The exit status is the character code of the last key.
#include <textui/console.h>
#include <textui/platform/dos_console.h>
#include <textui/platform/platform.h>
#include <textui/terminal/terminal.h>
#include <textui/windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace textui;

// A character from the console's own input, without echo; clicks do not count, and an
// extended key gives 0 now and its scan code at the next call.
std::uint8_t wait_char() {
  while (!dos_char_ready()) platform_wait_input();
  return dos_read_char();
}

// The answer's decimal value (blanks, sign, digits up to the first other character), as a
// 16-bit number: its low 16 bits.
std::int16_t line_count(const char* answer) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(std::strtol(answer, nullptr, 10) & 0xFFFF));
}

}  // namespace

int main() {
  if (!terminal_start()) return 1;

  TextWindow control{};
  TextWindow display{};
  win_open(&control, 5, 3, 30, 15, "Window I", make_attr(14, 1), make_attr(15, 1), make_attr(3, 1),
           FRAME_DOUBLE);
  win_open(&display, 42, 2, 25, 20, nullptr, make_attr(1, 7), make_attr(10, 7), make_attr(11, 7),
           FRAME_DOUBLE);
  if (control.open != 1) {
    // Nowhere to hold the dialogue.
    win_close(&display);
    return 1;
  }

  win_printf(&control, "       Control Window\n\n");
  char answer[6];
  for (;;) {
    win_printf(&control, "Lines to display? ");
    std::strcpy(answer, "10");
    std::int16_t length = 0;
    if (win_input(&control, 5, answer, &length) != 0) break;
    win_printf(&control, "\n");
    if (length == WIN_INPUT_ESCAPED && confirm_box(20, 20, make_attr(4, 15), make_attr(0, 15),
                                                   "Are you sure you want to quit?") != 0) {
      win_printf(&control, "\nOooh! You pressed ESCape on me!");
      break;
    }
    const std::int16_t count = line_count(answer);
    for (int line = 1; line <= count; ++line) win_printf(&display, "Window 2, Line #%d\n", line);
    win_printf(&display, "---End of display---\n");
    if (count == 0) break;
  }

  win_printf(&control, "\n\nPress return to clear the\nwindows");
  wait_char();
  win_close(&control);
  wait_char();
  win_close(&display);
  return wait_char();
}
