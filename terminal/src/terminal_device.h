// The terminal device: presents the cell buffer on the terminal and feeds the keyboard
// buffer and the mouse counters from what the terminal sends. No curses here: the terminal's
// description comes through terminfo.h.
#pragma once

#include <textui/platform/device.h>
#include <textui/platform/screen.h>
#include <textui/terminal/decoder.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen_writer.h"
#include "term_map.h"
#include "terminal_options.h"

namespace textui {

// The most one read takes in: a long burst goes through the decoder in pieces this size.
inline constexpr std::size_t TERM_READ_MAX = 4096;
// A frame up to this size reaches the terminal in one read, so it cannot tear: the kernel
// hands a write on to a pty in pieces of 2048 bytes, and the reading side buffers 4 KiB.
// Measured with bench/tear.py (1000 frames a size and reader, a reader in poll() that reads
// 4 to 64 KiB, idle and on a loaded CPU): no frame of 2048 B or less came in pieces, up to 0.6%
// of those of 2049 to 4095 B did, nearly all from 4096 B. Larger frames are bracketed as
// synchronized (16 B, under 1% of them). Rows do not count: a line feed goes out as it is.
inline constexpr std::size_t TERM_SYNC_MIN_BYTES = 2048;
// After the queries go out, and after each reply to them, a token beginning this long may be
// the next reply, until the answer to the device-attributes query (which every terminal gives,
// after those before it) comes: a slow SSH hop takes a second or more to answer.
inline constexpr unsigned TERM_REPLY_WINDOW_MS = 2000;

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
  void focus_hint(int x, int y) override;
  void focus_clear() override;
  void code_page_changed() override;
  void tone(unsigned hz) override;
  void silence() override;

 private:
  bool start_terminfo();
  WriterCaps writer_caps() const;
  void send(const std::string& bytes);
  void read_input();
  void handle_messages();
  void deliver();
  void resize();
  void set_gpm(bool on);
  void read_mouse();
  void terminal_gone();
  void keys_pushed();
  void set_colours(const TerminalOptions& opts);
  const Cell* cells_to_show();
  bool tell_lost();  // true once, when the program is to hear that the terminal is gone

  int in_fd_ = -1, out_fd_ = -1, pipe_r_ = -1;
  bool ready_ = false;  // the terminal's description is loaded and the terminal is ours
  std::string term_;
  int width_ = 80, height_ = 25;
  int term_cols_ = 80, term_rows_ = 24;
  ScreenWriter writer_;
  std::string pending_;  // modes set since the last frame: they go out with the next one
  std::string frame_;
  std::string off_;  // what gives the terminal back
  bool mouse_ = false, xterm_ = false, linux_ = false, utf8_ = true;
  std::string codeset_;                    // the locale's charset (nl_langinfo)
  bool gpm_ = false, gpm_wanted_ = false;  // the mouse is gpm's; reporting is on
  int gpm_vc_ = 0;
  bool alt_screen_ = true, ctrl_z_key_ = false, wheel_ = true;
  bool need_full_ = true;
  bool gone_ = false;
  bool lost_told_ = false;
  CursorLook look_ = CursorLook::underline;
  CursorLook shown_look_ = CursorLook::hidden;  // the terminal's own shape: set at the start
  std::string look_seq_[3];                     // hidden (unused), underline, block
  int focus_x_ = 0, focus_y_ = 0;               // 1-based, 0 none
  bool focus_visible_ = false;                  // the cursor shows at the focus
  bool sync_wanted_ = true, sync_ = false, sync_asked_ = false;
  bool keys_wanted_ = true, keys_ = false;  // the keyboard protocol: asked for, pushed
  bool asking_ = false;                     // the queries go out with the next frame
  bool awaiting_ = false;           // they went out; the device-attributes answer has not come
  std::string on_;                  // what takes the terminal again after a stop
  bool mono_ = false;               // cells go out as monochrome styles
  std::vector<Cell> mono_cells_;    // the screen's cells as those styles
  bool filled_ = false;             // the last read filled its buffer: more is waiting
  std::uint64_t last_look_ms_ = 0;  // input was last looked for
  unsigned tone_hz_ = 0;
  std::uint64_t tone_start_ = 0;
  bool tone_ioctl_ = false;
  TermDecoder dec_{};
  std::vector<TermEvent> events_;
};

}  // namespace textui
