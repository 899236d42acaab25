// The terminal device: textui in a real Linux terminal (textui's own writer and input
// decoder). Programs call terminal_start first; the terminal is given back at exit, on the
// signals of the device's table and on terminal_stop. One per process: its model is one
// screen, so a second terminal_start while one runs changes nothing.
#pragma once

#include <cstdint>

namespace textui {

// What the device does about signals.
enum class TerminalSignals : std::uint8_t {
  // For each signal of its table (those whose default ends or stops the process, and
  // SIGCONT and SIGWINCH): restore the terminal, then call the handler the program had
  // installed before terminal_start, or else take the default action.
  chain,
  // Install no handler: the program keeps its own and calls terminal_stop itself.
  none,
};

// How many colours the device uses.
enum class TerminalColour : std::uint8_t {
  automatic,  // the terminal's own sixteen, as its description says (monochrome where NO_COLOR)
  mono,       // none: reverse, underline and dim say what colours would
  ansi16,     // the sixteen ANSI colours, whatever the description says
  ansi256,    // the 256-colour palette's nearest to each PC colour
  rgb,        // the PC colours as 24-bit values
};

// The choices a program makes at start. Defaults are those of terminal_start(); where the
// user's environment sets a variable (named beside each field), the variable wins.
struct TerminalOptions {
  bool alt_screen = true;   // TEXTUI_ALTSCREEN=0/1: draw on the alternate screen
  bool mouse = true;        // TEXTUI_MOUSE=0/1: report the mouse where the terminal can
  int esc_delay_ms = 25;    // ESCDELAY=ms: how long a lone Esc waits (0-2000)
  bool ctrl_z_key = false;  // TEXTUI_CTRL_Z=key/suspend: Ctrl-Z is the key 0x2C1A
  int screen_cols = 0;      // TEXTUI_SCREEN=COLSxROWS: fixed size; 0 the terminal's
  int screen_rows = 0;
  bool wheel = true;                  // TEXTUI_WHEEL=0/1: wheel notches as Up/Down keys
  bool focus_cursor_visible = false;  // TEXTUI_CURSOR=visible/hidden: show the focus hint
  bool synchronized_output = true;    // TEXTUI_SYNC=0/1: frames as synchronized updates
  // TEXTUI_KEYS=progressive/legacy: where the terminal answers the progressive keyboard
  // protocol's query, keys come unambiguously (a lone Esc acts at once)
  bool keyboard_protocol = true;
  // TEXTUI_COLOR=mono/16/256/rgb (a non-empty NO_COLOR: mono): the colour depth
  TerminalColour colour = TerminalColour::automatic;
  // TEXTUI_PALETTE=vga or sixteen #RRGGBB: the PC colours' exact values, sent where the
  // terminal takes direct colour (or the 256 colours' nearest); null: the terminal's own
  const char* palette = nullptr;
  // TEXTUI_STDERR=hold/pass: while the UI is up, what goes to a standard error that is the
  // terminal is held (the first and last 32 KiB) and written out whenever the terminal is
  // given back (stop, suspend, a signal that ends the program), so it never garbles the
  // screen and a crash report is still shown
  bool hold_stderr = true;
  bool set_locale = true;  // call setlocale(LC_ALL, "") (the page's glyphs need
                           // UTF-8 or the locale's own charset)
  // TEXTUI_CODEPAGE=N: the screen's code page, one of CODE_PAGES (437, 850, 852, 857, 866,
  // 737); 0 keeps the active one (437 unless code_page_select chose another).
  int code_page = 0;
  // The terminal: descriptors the caller keeps open and owns (-1: open tty_path), or the
  // path of a terminal device to open (null: /dev/tty, the controlling terminal).
  int in_fd = -1;
  int out_fd = -1;
  const char* tty_path = nullptr;
  TerminalSignals signals = TerminalSignals::chain;
  // The terminal went away (hang-up, end of input, a read error). Null: restore what can be
  // restored, say so on stderr and end the process with status 1. Set: called once, from a
  // wait, and nothing ends; every later wait returns the Esc key, so that nested widget
  // loops unwind to the program, which then calls terminal_stop.
  void (*on_lost)(void* data) = nullptr;
  void* lost_data = nullptr;
};

// terminal_start: takes over the terminal the options name (null: the defaults) and
// installs the terminal device; false, with a clear message on stderr, when there is no
// terminal to run on. With TEXTUI_HEADLESS set, the program runs on the headless device
// instead (<textui/platform/headless.h>), and false means its script was refused.
bool terminal_start(const TerminalOptions* options);
// terminal_start: the same with the default options.
bool terminal_start();
// terminal_stop: presents the last frame and restores the terminal as it was found.
void terminal_stop();
// terminal_lost: true once the terminal has gone away.
bool terminal_lost();

}  // namespace textui
