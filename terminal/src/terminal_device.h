// The terminal device: presents the cell buffer on the terminal and feeds the keyboard
// buffer and the mouse counters from what the terminal sends. No curses here: its names and
// macros stay in the device's own source.
#pragma once

#include <textui/platform/device.h>
#include <textui/platform/screen.h>
#include <textui/terminal/decoder.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "term_map.h"

struct screen;  // ncurses' SCREEN

namespace textui {

// The colour pairs ncurses has been given, by PC foreground and background.
struct ColorPairs {
  bool colors = false;
  int ncolors = 0;
  short pairs[16 * 8];
  short next = 1;
};

// terminal_lost_notify: the terminal went away: the program's callback, or by default the
// end of the process (status 1). Called once, as the last thing a wait or poll does.
void terminal_lost_notify();

class TerminalDevice : public Device {
 public:
  // open: takes over the terminal on in_fd/out_fd (closed by close); false when it cannot.
  bool open(int in_fd, int out_fd);
  // close: gives the terminal back as it was found and releases everything open took.
  void close();

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool has_mouse() const override { return mouse_; }
  void present() override;
  void poll() override;
  void wait() override;
  void cursor_shape_changed(std::uint8_t start, std::uint8_t end) override;
  void mouse_reporting_changed(bool enabled) override;
  void tone(unsigned hz) override;
  void silence() override;

 private:
  bool start_curses();
  void flush_out(const std::string& extra = {});
  void read_input();
  void handle_messages();
  void deliver();
  void put_cell(int row, int col, Cell cell);
  void resize();
  void set_gpm(bool on);
  void read_mouse();
  void terminal_gone();
  bool tell_lost();  // true once, when the program is to hear that the terminal is gone

  int in_fd_ = -1, out_fd_ = -1, pipe_r_ = -1;
  FILE* ofp_ = nullptr;  // ncurses writes a frame into this memory file
  int frame_fd_ = -1;
  std::vector<char> frame_;
  FILE* ifp_ = nullptr;
  ::screen* scr_ = nullptr;
  std::string term_;
  int width_ = 80, height_ = 25;
  bool mouse_ = false, xterm_ = false, linux_ = false, utf8_ = true;
  bool gpm_ = false, gpm_wanted_ = false;  // the mouse is gpm's; reporting is on
  int gpm_vc_ = 0;
  bool alt_screen_ = true, ctrl_z_key_ = false, wheel_ = true;
  ColorPairs colors_;
  bool need_full_ = true;
  bool gone_ = false;
  bool lost_told_ = false;
  CursorLook look_ = CursorLook::underline;
  CursorLook shown_look_ = CursorLook::hidden;  // the terminal's own shape: set at the start
  int curs_state_ = -1;
  std::string look_seq_[3];  // hidden (unused), underline, block
  std::string modes_off_;    // what ncurses does not restore itself
  unsigned tone_hz_ = 0;
  std::uint64_t tone_start_ = 0;
  bool tone_ioctl_ = false;
  TermDecoder dec_{};
  std::vector<TermEvent> events_;
};

}  // namespace textui
