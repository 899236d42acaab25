// A headless device for long runs in one process: it keeps no log that grows with the run
// (the plain headless device records every shape, pointer change and wait), and it answers
// every wait from a callback.
#pragma once

#include <textui/platform/headless.h>

#include <functional>
#include <vector>

namespace textui {

class SoakDevice : public HeadlessDevice {
 public:
  using HeadlessDevice::HeadlessDevice;
  // answer: the events delivered at a wait; one with nothing to say fails the run.
  std::function<std::vector<HeadlessEvent>()> answer;
  long answered = 0;  // events delivered

  void wait() override {
    const std::vector<HeadlessEvent> evs = answer ? answer() : std::vector<HeadlessEvent>{};
    if (evs.empty()) script_exhausted();
    answered += static_cast<long>(evs.size());
    inject(evs);
  }
  void cursor_shape_changed(std::uint8_t, std::uint8_t) override {}
  void pointer_changed(bool) override {}
  void mouse_reporting_changed(bool) override {}
  void focus_hint(int, int) override {}
  void focus_clear() override {}
  void silence() override {}
};

}  // namespace textui
