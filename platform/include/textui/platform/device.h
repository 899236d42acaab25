// The device behind the emulated PC: it presents the cell buffer and feeds the keyboard
// buffer (kbd_push) and the mouse driver (mdrv_post_release). One device is installed at a
// time; the default one is a dummy that has no input (waiting on it ends the program).
#pragma once

#include <cstdint>

namespace textui {

class Device {
 public:
  virtual ~Device() = default;

  // Fixed for the device's life.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool enhanced_keyboard() const { return true; }
  virtual bool has_mouse() const { return false; }
  virtual void initial_cursor_shape(std::uint8_t* start, std::uint8_t* end) const {
    *start = 6;
    *end = 7;
  }

  // present: show the cells (screen_cells, damaged rows), the cursor position and shape.
  virtual void present() = 0;
  // poll: take in pending input without blocking.
  virtual void poll() {}
  // wait: block until input arrives, then take it in. Never returns without having tried.
  virtual void wait() = 0;

  // Notifications (the headless device records them).
  virtual void cursor_shape_changed(std::uint8_t /*start*/, std::uint8_t /*end*/) {}
  virtual void pointer_changed(bool /*shown*/) {}
  virtual void mouse_reporting_changed(bool /*enabled*/) {}
  // focus_hint: a widget waits with its focus on this cell (absolute, 1-based), and
  // focus_clear: none has. The console cursor stays where it is; a terminal may put its own
  // cursor on the cell for screen readers and braille displays, which follow it.
  virtual void focus_hint(int /*x*/, int /*y*/) {}
  virtual void focus_clear() {}
  // code_page_changed: the active code page is another; what is shown must be drawn again.
  virtual void code_page_changed() {}
  // Speaker: a tone starts, time passes, silence.
  virtual void tone(unsigned /*hz*/) {}
  virtual void sleep_ms(unsigned ms);
  virtual void silence() {}

  // Clocks.
  virtual std::int64_t now_seconds();
  virtual std::uint64_t now_ms();
};

// Presenting: at most this often during output without input (about 60 a second).
inline constexpr std::uint64_t PRESENT_MIN_INTERVAL_MS = 16;

// platform_install: makes dev the device (the caller keeps it alive) and puts every platform
// module back to its program-start state: a blank screen of the device's size, empty key
// buffer, mouse counters cleared, cursor shape from the device; null installs the dummy.
void platform_install(Device* dev);
// platform_device: the installed device.
Device& platform_device();
// platform_present: presents the screen now.
void platform_present();
// platform_output_tick: called by output operations; presents when cells changed and the last
// present is PRESENT_MIN_INTERVAL_MS old.
void platform_output_tick();
// platform_set_focus: tells the device the focus hint (absolute, 1-based cell; 0, 0 clears
// it) when it changes. The console cursor, ScreenState and the cells are not touched.
void platform_set_focus(int x, int y);
// platform_focus: the hint in effect (0, 0 when none), for a widget to put back when it ends.
void platform_focus(int* x, int* y);
// platform_poll: takes in pending device input without blocking.
void platform_poll();
// platform_wait_input: presents the screen, then blocks in the device until input comes.
void platform_wait_input();

}  // namespace textui
