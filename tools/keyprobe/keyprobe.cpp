// keyprobe: shows what the terminal device makes of the keyboard and the mouse.
//
//   keyprobe [--chart] [--paste]
//
// Every key prints as "#7 key 0x3200 Alt-M" (a character of the code page's upper half as
// itself, "key 0x009D 'Ł'" under 852), every click as "#8 click left 10,3" (0-based cell),
// numbered from 1, at the cursor; the screen scrolls. A page other than 437
// (TEXTUI_CODEPAGE) is named in the first line. Alt-M switches mouse reporting
// off and on, Ins the cursor between its normal and insert shapes, F9 hides and shows it,
// Ctrl-G sounds the 1000 Hz / 50 ms beep. Ctrl-X twice in a row quits with status 0. --chart first
// draws all 256 characters (16 x 16, top left) and all 16 x 8 colour combinations (hex digit of the
// foreground, one row per background, from column 20), then prints below them. --paste welcomes
// pasted text as keys.
#include <textui/platform/platform.h>
#include <textui/terminal/terminal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace textui;

constexpr KeyCode KC_CTRL_X = 0x2D18;
constexpr KeyCode KC_CTRL_G = 0x2207;
constexpr KeyCode KC_F9 = 0x4300;
constexpr std::uint8_t CURSOR_INSERT_START = 0;  // insert: a block of lines 0-7
constexpr int CHART_ROWS = 17;                   // the chart and a blank line

void draw_chart() {
  for (int i = 0; i < 256; ++i) {
    const Cell c{static_cast<std::uint8_t>(i), SCREEN_DEFAULT_ATTR};
    screen_put_rect(1 + i % 16, 1 + i / 16, 1 + i % 16, 1 + i / 16, &c);
  }
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const Cell c{static_cast<std::uint8_t>("0123456789ABCDEF"[fg]),
                   static_cast<std::uint8_t>(bg << 4 | fg)};
      screen_put_rect(20 + fg, 1 + bg, 20 + fg, 1 + bg, &c);
    }
  }
  const Cell blink{'*', 0x8E};
  screen_put_rect(20, 10, 20, 10, &blink);
  screen_set_window(1, CHART_ROWS + 1, screen_width(), screen_height());
}

// A character of the page's upper half shows as itself (the screen draws its glyph); a
// character the page lacks says so.
std::string probe_name(KeyCode k) {
  if (k == key_for_char(key_char(k)) && key_char(k) >= 0x80)
    return std::string{'\'', static_cast<char>(key_char(k)), '\''};
  if (k == KEY_NOT_IN_PAGE)
    return key_name(k) + " (a character code page " + std::to_string(code_page_active()) +
           " lacks)";
  return key_name(k);
}

int g_events = 0;

void print_event(const char* text) { screen_printf("#%d %s\r\n", ++g_events, text); }

void print_line(const char* text) {
  screen_puts(text);
  screen_puts("\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool chart = false, paste = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chart") == 0) {
      chart = true;
    } else if (std::strcmp(argv[i], "--paste") == 0) {
      paste = true;
    } else {
      std::fprintf(stderr, "usage: keyprobe [--chart] [--paste]\n");
      return 2;
    }
  }
  if (!terminal_start()) return 1;
  if (paste) kbd_set_paste_welcome(true);
  if (chart && screen_height() > CHART_ROWS + 1) draw_chart();
  // A page other than 437 is named: what a character byte shows is its glyph.
  char page[32] = "";
  if (code_page_active() != CODE_PAGE_DEFAULT)
    std::snprintf(page, sizeof page, ", code page %d", code_page_active());
  screen_printf("keyprobe: %dx%d screen%s; press keys; Ctrl-X twice quits\r\n", screen_width(),
                screen_height(), page);

  KeyCode last = 0;
  char line[80];
  for (;;) {
    KeyCode k = 0;
    if (kbd_bios_peek(KBD_FN_ENH_STATUS, &k)) {
      k = kbd_bios_read(KBD_FN_ENH_READ);
      std::snprintf(line, sizeof line, "key 0x%04X %s", k, probe_name(k).c_str());
      print_event(line);
      if (k == KC_ALT_M) {
        if (mdrv_enabled())
          mdrv_disable();
        else
          mdrv_enable();
        print_line(mdrv_enabled() ? "mouse on" : "mouse off");
      }
      std::uint8_t start = 0, end = 0;
      video_get_cursor_shape(&start, &end);
      if (k == KC_GREY_INS) {
        video_set_cursor_shape(start == CURSOR_INSERT_START ? 6 : CURSOR_INSERT_START, 7);
      } else if (k == KC_F9) {
        video_set_cursor_shape(static_cast<std::uint8_t>(start ^ VIDEO_CURSOR_OFF), end);
      } else if (k == KC_CTRL_G) {
        speaker_tone(1000);
        speaker_wait(50);
        speaker_off();
      }
      if (k == KC_CTRL_X && last == KC_CTRL_X) break;
      last = k;
      continue;
    }
    bool clicked = false;
    for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
      const MouseRelease r = mdrv_release_data(button);
      if (r.count == 0) continue;
      std::snprintf(line, sizeof line, "click %s %d,%d",
                    button == MOUSE_BUTTON_LEFT ? "left" : "right", r.x / MOUSE_PIXELS_PER_CELL,
                    r.y / MOUSE_PIXELS_PER_CELL);
      print_event(line);
      clicked = true;
    }
    if (!clicked) platform_wait_input();
  }
  return 0;
}
