// The headless device: scripted input, recorded output, no terminal.
#include <textui/platform/headless.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/quote.h>
#include <textui/platform/screen.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace textui {

// Plays scripted input to the program and records what it does, with no terminal involved. Script
// groups lie end to end in one event list; each wait() passes the next group through deliver() to
// the keyboard buffer or the mouse driver, and a wait with no group left prints the screen and
// ends the process. The clock stands still except when sleep_ms advances it. headless_start
// creates and owns a device, while headless_install takes one from the caller and draws the
// starting screen.
void HeadlessGroups::push(const HeadlessEvent& e) { events_.push_back(e); }
void HeadlessGroups::close() {
  // Group ends are stored as 32-bit offsets, so a larger count would wrap and corrupt the group
  // bounds.
  if (events_.size() > UINT32_MAX) throw std::length_error("headless script of over 2^32 events");
  ends_.push_back(static_cast<std::uint32_t>(events_.size()));
}

void HeadlessGroups::add(std::span<const HeadlessEvent> group) {
  events_.insert(events_.end(), group.begin(), group.end());
  close();
}

std::size_t HeadlessGroups::size() const { return ends_.size(); }
bool HeadlessGroups::empty() const { return ends_.empty(); }

std::span<const HeadlessEvent> HeadlessGroups::operator[](std::size_t k) const {
  // A group runs from the previous group's end to its own: groups of 2 and 3 events store the ends
  // 2 and 5, so group 1 is events 2 to 4. k must be below size().
  const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
  return std::span<const HeadlessEvent>(events_).subspan(begin, ends_[k] - begin);
}

HeadlessEvent hkey(KeyCode key) { return HeadlessEvent{HeadlessEvent::Kind::key, 0, key, 0, 0}; }

HeadlessEvent hkey(const char* name) {
  KeyCode k = 0;
  if (name == nullptr || !key_by_name(name, &k)) {
    std::fprintf(stderr, "headless: unknown key name %s\n",
                 quote_for_message(name != nullptr ? name : "").c_str());
    std::fflush(stderr);
    std::abort();
  }
  return hkey(k);
}

HeadlessEvent hclick(int button, int col, int row) {
  // Clamped rather than just cast, so that a far-off position cannot wrap onto the screen: 65537
  // would become 1.
  const auto cell = [](int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, INT16_MIN, INT16_MAX));
  };
  return HeadlessEvent{HeadlessEvent::Kind::click, static_cast<std::uint8_t>(button), 0, cell(col),
                       cell(row)};
}

std::vector<HeadlessEvent> htext(const char* text) {
  std::vector<HeadlessEvent> out;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    out.push_back(hkey(key_for_char(static_cast<std::uint8_t>(*p))));
  }
  return out;
}

HeadlessDevice::HeadlessDevice(const HeadlessConfig& cfg) : cfg_(cfg), seconds_(cfg.clock_seconds) {
  // The same limits as screen_reset applies, so width() and height() agree with the real screen.
  cfg_.width = std::clamp(cfg_.width, SCREEN_MIN_COLUMNS, SCREEN_MAX_COLUMNS);
  cfg_.height = std::clamp(cfg_.height, SCREEN_MIN_ROWS, SCREEN_MAX_ROWS);
}

void HeadlessDevice::script(std::initializer_list<std::vector<HeadlessEvent>> groups) {
  for (const auto& g : groups) groups_.add(g);
}

void HeadlessDevice::script_group(const std::vector<HeadlessEvent>& group) { groups_.add(group); }

void HeadlessDevice::script_groups(HeadlessGroups&& groups) {
  // Delivered groups stay in the store, so empty means that no group was ever closed and the whole
  // store can be taken over without copying; next_group_ is then still 0.
  if (groups_.empty()) {
    groups_ = std::move(groups);
    return;
  }
  for (std::size_t k = 0; k < groups.size(); ++k) groups_.add(groups[k]);
}

void HeadlessDevice::inject(const std::vector<HeadlessEvent>& events) { deliver(events); }

std::size_t HeadlessDevice::groups_left() const { return groups_.size() - next_group_; }

void HeadlessDevice::set_clock_seconds(std::int64_t s) {
  seconds_ = s;
  seconds_base_ms_ = ms_;
}

int HeadlessDevice::width() const { return cfg_.width; }
int HeadlessDevice::height() const { return cfg_.height; }
bool HeadlessDevice::enhanced_keyboard() const { return cfg_.enhanced_keyboard; }
bool HeadlessDevice::has_mouse() const { return cfg_.mouse; }

void HeadlessDevice::initial_cursor_shape(std::uint8_t* start, std::uint8_t* end) const {
  *start = cfg_.cursor_start;
  *end = cfg_.cursor_end;
}

void HeadlessDevice::present() {
  ++frames;
  screen_clear_damage();
}

void HeadlessDevice::wait() {
  ++waits;
  // Recorded before the input is delivered, so it shows the focus the program had set when it
  // began to wait.
  focus_at_wait.push_back(focus);
  if (next_group_ < groups_.size()) {
    events += static_cast<long>(groups_[next_group_].size());
    deliver(groups_[next_group_++]);
    return;
  }
  script_exhausted();
}

void HeadlessDevice::script_exhausted() {
  const std::string dump = screen_dump();
  std::fprintf(stderr, "headless: input script exhausted while the program waits for input\n%s",
               dump.c_str());
  // _Exit does not flush stdio, so output still buffered in any stream would be lost without this.
  std::fflush(nullptr);
  std::_Exit(HEADLESS_EXIT_SCRIPT_DONE);
}

void HeadlessDevice::cursor_shape_changed(std::uint8_t start, std::uint8_t end) {
  cursor_shapes.push_back({start, end});
}

void HeadlessDevice::pointer_changed(bool shown) { pointer_log.push_back(shown); }
void HeadlessDevice::mouse_reporting_changed(bool enabled) { reporting_log.push_back(enabled); }

void HeadlessDevice::focus_hint(int x, int y) { focus = {x, y}; }
void HeadlessDevice::focus_clear() { focus = {0, 0}; }

void HeadlessDevice::tone(unsigned hz) {
  tone_on_ = true;
  tone_hz_ = hz;
  tone_ms_ = 0;
}

void HeadlessDevice::sleep_ms(unsigned ms) {
  ms_ += ms;
  if (tone_on_) tone_ms_ += ms;
}

void HeadlessDevice::silence() {
  if (tone_on_) beeps.push_back({tone_hz_, tone_ms_});
  tone_on_ = false;
}

std::int64_t HeadlessDevice::now_seconds() {
  // Whole seconds since the clock was last set: set to 1000 at 1500 ms, it reads 1001 at 3499 ms
  // and 1002 at 3500 ms.
  return seconds_ + static_cast<std::int64_t>((ms_ - seconds_base_ms_) / 1000);
}

std::uint64_t HeadlessDevice::now_ms() { return ms_; }

void HeadlessDevice::deliver(std::span<const HeadlessEvent> events) {
  for (const HeadlessEvent& e : events) {
    if (e.kind == HeadlessEvent::Kind::key) {
      kbd_push(e.key);
    } else {
      mdrv_post_release(e.button, e.col, e.row);
    }
  }
}

HeadlessDevice& headless_start(const HeadlessConfig& cfg) {
  static std::unique_ptr<HeadlessDevice> current;
  auto next = std::make_unique<HeadlessDevice>(cfg);
  // Install comes before the old device is released, because the platform holds a plain pointer
  // that would otherwise dangle. The returned reference lasts until the next headless_start.
  headless_install(next.get(), cfg);
  current = std::move(next);
  return *current;
}

void headless_install(HeadlessDevice* dev, const HeadlessConfig& cfg) {
  platform_install(dev);
  // Uses the size that platform_install has just given the screen; configured rows below the
  // bottom are dropped.
  const int rows = std::min(static_cast<int>(cfg.screen.size()), screen_height());
  std::vector<Cell> row(static_cast<std::size_t>(screen_width()));
  for (int y = 1; y <= rows; ++y) {
    const std::string& text = cfg.screen[static_cast<std::size_t>(y - 1)];
    for (std::size_t x = 0; x < row.size(); ++x) {
      // A short row is filled up with blanks and a long one is cut at the screen width.
      row[x] = Cell{x < text.size() ? static_cast<std::uint8_t>(text[x]) : std::uint8_t{' '},
                    cfg.screen_attr};
    }
    screen_put_rect(1, y, screen_width(), y, row.data());
  }
  // What was on the terminal before the program started counts as presented.
  screen_clear_damage();
}

}  // namespace textui
