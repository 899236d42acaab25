// The headless device: a screen in memory, a script of input events delivered in groups (one
// group each time the program blocks), and a record of what the program did. A program that
// waits after the script has run out gets a message with the screen dump on stderr and ends
// with HEADLESS_EXIT_SCRIPT_DONE, so a test never hangs.
//
// Any program that calls terminal_start runs headless, unchanged, from its environment:
//   TEXTUI_HEADLESS=FILE    the script of input events (format and limits: headless_script.h),
//                           a regular file
//   TEXTUI_SCREEN=WxH       the screen size, default 80x25
//   TEXTUI_DUMP=every       the screen is written at each wait too, not only at the end
//   TEXTUI_DUMP_FILE=FILE   where screens are written, default standard output
// Each screen written is a line "--- WHEN, N waits, M events" (WHEN: "wait K", "exit" or
// "script ran out") followed by screen_dump's picture. A faulty script or setting is reported
// on stderr (the script's line number first) and terminal_start returns false, so the program
// does not start. A program that waits after the script has run out gets its screen written
// and ends with HEADLESS_EXIT_SCRIPT_DONE; one that ends by itself gets its screen written at
// exit (or terminal_stop), and its own exit status. A dump that cannot be written in full (a
// full disk, a closed pipe) is said on stderr and the run ends with HEADLESS_EXIT_DUMP_LOST
// instead, whatever status the program gave. A program that starts again after
// terminal_stop goes on with the rest of its script on a blank screen.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <textui/platform/device.h>
#include <textui/platform/keys.h>

namespace textui {

inline constexpr int HEADLESS_EXIT_SCRIPT_DONE = 86;  // the script ran out while the program waits
inline constexpr int HEADLESS_EXIT_DUMP_LOST = 87;    // the screens could not all be written

// Eight bytes, so a long script costs little more than its text.
struct HeadlessEvent {
  enum class Kind : std::uint8_t { key, click };
  Kind kind;
  std::uint8_t button;    // Kind::click: MOUSE_BUTTON_LEFT or MOUSE_BUTTON_RIGHT
  KeyCode key;            // Kind::key: the code as the enhanced BIOS stores it
  std::int16_t col, row;  // Kind::click: 0-based cell of the release
};
static_assert(sizeof(HeadlessEvent) == 8);

// Groups of script events, kept in one run: the memory per event is the event's own size and
// an end mark per group.
class HeadlessGroups {
 public:
  // push: an event at the end of the group being built.
  void push(const HeadlessEvent& e);
  // close: ends the group being built (an empty one is a group too); std::length_error past
  // 2^32 events.
  void close();
  // add: the events as one group at the end.
  void add(std::span<const HeadlessEvent> group);
  // size, empty: the number of closed groups.
  std::size_t size() const;
  bool empty() const;
  // operator[]: the events of group k.
  std::span<const HeadlessEvent> operator[](std::size_t k) const;

 private:
  std::vector<HeadlessEvent> events_;
  std::vector<std::uint32_t> ends_;  // one past each group's last event
};

// hkey: a key event by code, or by a name key_by_name knows ("Enter", "Grey-Up", "a"); an
// unknown name aborts the test with a message.
HeadlessEvent hkey(KeyCode key);
HeadlessEvent hkey(const char* name);
// hclick: a release of the button at the 0-based cell (beyond the int16 range: its edge).
HeadlessEvent hclick(int button, int col, int row);
// htext: one key event per character of the text.
std::vector<HeadlessEvent> htext(const char* text);

struct HeadlessConfig {
  int width = 80;
  int height = 25;
  bool enhanced_keyboard = true;
  bool mouse = true;
  std::uint8_t cursor_start = 6;  // 11/12 for a monochrome start
  std::uint8_t cursor_end = 7;
  std::int64_t clock_seconds = 1'700'000'000;  // wall clock at start (advances with sleeps)
  std::vector<std::string> screen = {};        // initial rows as text (CP437 bytes), blank-padded
  std::uint8_t screen_attr = 0x07;             // attribute of the initial rows
};

struct HeadlessBeep {
  unsigned hz;
  unsigned ms;
};

struct HeadlessCursorShape {
  std::uint8_t start;
  std::uint8_t end;
};

// A focus hint: the absolute, 1-based cell; 0, 0 when there is none.
struct HeadlessFocus {
  int x;
  int y;
  bool operator==(const HeadlessFocus&) const = default;
};

class HeadlessDevice : public Device {
 public:
  explicit HeadlessDevice(const HeadlessConfig& cfg = {});

  // script: appends groups; each wait of the program delivers the next group.
  void script(std::initializer_list<std::vector<HeadlessEvent>> groups);
  void script_group(const std::vector<HeadlessEvent>& group);
  // script_groups: appends every group of groups, taking them over.
  void script_groups(HeadlessGroups&& groups);
  // inject: delivers events at once, before the program's next operation.
  void inject(const std::vector<HeadlessEvent>& events);
  // groups_left: script groups not delivered yet.
  std::size_t groups_left() const;
  // set_clock_seconds: moves the wall clock.
  void set_clock_seconds(std::int64_t s);

  // What the program did.
  std::vector<HeadlessBeep> beeps;
  std::vector<HeadlessCursorShape> cursor_shapes;  // every shape set, in order
  std::vector<bool> pointer_log;                   // every show (true) / hide (false)
  std::vector<bool> reporting_log;                 // every driver enable / disable
  HeadlessFocus focus{0, 0};                       // the focus hint now
  std::vector<HeadlessFocus> focus_at_wait;        // the hint at each blocking wait
  int frames = 0;                                  // presents
  int waits = 0;                                   // blocking waits
  long events = 0;                                 // script events delivered

  int width() const override;
  int height() const override;
  bool enhanced_keyboard() const override;
  bool has_mouse() const override;
  void initial_cursor_shape(std::uint8_t* start, std::uint8_t* end) const override;
  void present() override;
  void wait() override;
  void cursor_shape_changed(std::uint8_t start, std::uint8_t end) override;
  void pointer_changed(bool shown) override;
  void mouse_reporting_changed(bool enabled) override;
  void focus_hint(int x, int y) override;
  void focus_clear() override;
  void tone(unsigned hz) override;
  void sleep_ms(unsigned ms) override;
  void silence() override;
  std::int64_t now_seconds() override;
  std::uint64_t now_ms() override;

 protected:
  // script_exhausted: the program waits and no group is left; never returns.
  [[noreturn]] virtual void script_exhausted();

 private:
  void deliver(std::span<const HeadlessEvent> events);
  HeadlessConfig cfg_;
  HeadlessGroups groups_;
  std::size_t next_group_ = 0;
  std::uint64_t ms_ = 0;
  std::int64_t seconds_;
  std::uint64_t seconds_base_ms_ = 0;  // ms_ when seconds_ was set
  unsigned tone_hz_ = 0;
  unsigned tone_ms_ = 0;
  bool tone_on_ = false;
};

// headless_start: installs a new headless device (kept until the next call) with the initial
// screen of cfg and returns it.
HeadlessDevice& headless_start(const HeadlessConfig& cfg = {});
// headless_install: installs dev (the caller keeps it) and puts cfg's initial screen on it.
void headless_install(HeadlessDevice* dev, const HeadlessConfig& cfg);

// Headless runs from the environment (see the top of this header).
enum class HeadlessEnvStart : std::uint8_t { not_asked, started, refused };
inline constexpr const char* HEADLESS_ENV_SCRIPT = "TEXTUI_HEADLESS";
inline constexpr const char* HEADLESS_ENV_SCREEN = "TEXTUI_SCREEN";
inline constexpr const char* HEADLESS_ENV_DUMP = "TEXTUI_DUMP";
inline constexpr const char* HEADLESS_ENV_DUMP_FILE = "TEXTUI_DUMP_FILE";
// headless_env_start: not_asked when TEXTUI_HEADLESS is unset or empty; else installs the
// headless device the environment describes (started), or says on stderr why not (refused).
HeadlessEnvStart headless_env_start();
// headless_env_running: a run from the environment is on.
bool headless_env_running();
// headless_env_stop: writes the screen as at exit and gives the device up (also called at exit);
// a later headless_env_start takes it again.
void headless_env_stop();

// Pictures of the screen for comparisons and failure messages (absolute, 1-based rectangle;
// width 0 means to the right edge, height 0 to the bottom).
// screen_text_rows: the characters as UTF-8 text, one string per row.
std::vector<std::string> screen_text_rows(int x = 1, int y = 1, int w = 0, int h = 0);
// screen_attr_rows: the attributes, two hex digits per cell.
std::vector<std::string> screen_attr_rows(int x = 1, int y = 1, int w = 0, int h = 0);
// screen_dump: a head line (screen size, window, attribute, cursor and its shape) and both
// pictures with row numbers; the form headless runs write and the picture tool reads.
std::string screen_dump();

}  // namespace textui
