// Headless scripts are outside input: parsing one must not crash, and what it yields must fit
// the screen it was parsed for; a refusal names a line of the text and keeps nothing. Reading
// the same text from a stream, line by line, gives the same result, and the limits hold.
#include <textui/platform/headless_script.h>
#include <textui/platform/mouse_driver.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace textui;

namespace {

void check_fits(const HeadlessScript& s, int width, int height) {
  if (static_cast<int>(s.screen.size()) > height) std::abort();
  for (const auto& row : s.screen)
    if (static_cast<int>(row.size()) > width) std::abort();
  for (std::size_t k = 0; k < s.groups.size(); ++k) {
    for (const HeadlessEvent& e : s.groups[k]) {
      if (e.kind != HeadlessEvent::Kind::click) continue;
      if (e.button != MOUSE_BUTTON_LEFT && e.button != MOUSE_BUTTON_RIGHT) std::abort();
      if (e.col < 0 || e.col >= width || e.row < 0 || e.row >= height) std::abort();
    }
  }
}

bool same(const HeadlessScript& a, const HeadlessScript& b) {
  if (a.screen != b.screen || a.screen_attr != b.screen_attr || a.groups.size() != b.groups.size())
    return false;
  for (std::size_t k = 0; k < a.groups.size(); ++k) {
    const auto x = a.groups[k], y = b.groups[k];
    if (!std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
          return p.kind == q.kind && p.key == q.key && p.button == q.button && p.col == q.col &&
                 p.row == q.row;
        }))
      return false;
  }
  return true;
}

}  // namespace

// Byte 0 picks the screen size, byte 1 the limits (none, or small ones the input can pass);
// the rest is the script.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 132, height = 1 + (data[0] >> 4) % 30;
  HeadlessScriptLimits limits;
  if ((data[1] & 0x80) != 0)
    limits = {1 + (data[1] & 0x0Fu) * 64u, 1 + ((data[1] >> 4) & 7u) * 16u};
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  HeadlessScript s;
  HeadlessScriptError err;
  const bool ok = headless_script_parse(text, width, height, &s, &err, limits);
  if (!ok) {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    if (err.line < 1 || err.line > lines || err.message.empty()) std::abort();
    if (!s.groups.empty() || !s.screen.empty()) std::abort();
  } else {
    if (text.size() > limits.bytes) std::abort();
    check_fits(s, width, height);
  }
  if (text.empty()) return 0;
  std::FILE* in = ::fmemopen(text.data(), text.size(), "r");
  if (in == nullptr) return 0;
  HeadlessScript r;
  HeadlessScriptError rerr;
  const bool read_ok = headless_script_read(in, width, height, &r, &rerr, limits);
  std::fclose(in);
  if (read_ok != ok || rerr.line != err.line || rerr.message != err.message || !same(r, s))
    std::abort();
  return 0;
}
