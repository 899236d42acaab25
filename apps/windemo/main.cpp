// windemo: two text windows side by side; the left one asks how many numbered lines to print
// into the right one, until the answer counts 0 or Esc is confirmed; then the windows close
// one by one on key presses. The exit status is the character code of the last key.
#include <textui/console.h>
#include <textui/platform/dos_console.h>
#include <textui/platform/platform.h>
#include <textui/terminal/terminal.h>
#include <textui/windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

struct Place {
  std::int16_t left, top, width, height;
};
inline constexpr Place kControl{5, 3, 30, 15};
inline constexpr Place kDisplay{42, 2, 25, 20};

// Said once the terminal is given back, when a window did not fit the screen.
void report_small_screen(int screen_w, int screen_h) {
  const int need_w = std::max(kControl.left + kControl.width, kDisplay.left + kDisplay.width) - 1;
  const int need_h = std::max(kControl.top + kControl.height, kDisplay.top + kDisplay.height) - 1;
  std::fprintf(stderr,
               "windemo: the screen of %d x %d is smaller than the windows need (%d x %d)\n",
               screen_w, screen_h, need_w, need_h);
}

}  // namespace

int main() {
  if (!terminal_start()) return 1;

  TextWindow control{};
  TextWindow display{};
  win_open(&control, kControl.left, kControl.top, kControl.width, kControl.height, "Window I",
           make_attr(14, 1), make_attr(15, 1), make_attr(3, 1), FRAME_DOUBLE);
  win_open(&display, kDisplay.left, kDisplay.top, kDisplay.width, kDisplay.height, nullptr,
           make_attr(1, 7), make_attr(10, 7), make_attr(11, 7), FRAME_DOUBLE);
  const int screen_w = screen_width(), screen_h = screen_height();
  if (control.open != 1) {
    // Nowhere to hold the dialogue.
    win_close(&display);
    terminal_stop();
    report_small_screen(screen_w, screen_h);
    return 1;
  }
  const bool display_cut = display.open != 1;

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
  const int status = wait_char();
  terminal_stop();
  if (display_cut) report_small_screen(screen_w, screen_h);
  return status;
}
