// Headless scripts are outside input: parsing one must not crash, and what it yields must fit
// the screen it was parsed for; a refusal names a line of the text and keeps nothing.
#include <textui/platform/headless_script.h>
#include <textui/platform/mouse_driver.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace textui;

// Byte 0 picks the screen size; the rest is the script.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int width = 1 + data[0] % 132, height = 1 + (data[0] >> 4) % 30;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  HeadlessScript s;
  HeadlessScriptError err;
  if (!headless_script_parse(text, width, height, &s, &err)) {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    if (err.line < 1 || err.line > lines || err.message.empty()) std::abort();
    if (!s.groups.empty() || !s.screen.empty()) std::abort();
    return 0;
  }
  if (static_cast<int>(s.screen.size()) > height) std::abort();
  for (const auto& row : s.screen)
    if (static_cast<int>(row.size()) > width) std::abort();
  for (const auto& g : s.groups) {
    for (const HeadlessEvent& e : g) {
      if (e.kind != HeadlessEvent::Kind::click) continue;
      if (e.button != MOUSE_BUTTON_LEFT && e.button != MOUSE_BUTTON_RIGHT) std::abort();
      if (e.col < 0 || e.col >= width || e.row < 0 || e.row >= height) std::abort();
    }
  }
  return 0;
}
