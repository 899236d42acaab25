// The fruit menu tested headless: no terminal, a scripted user, the screen read back as text
// and attributes.
#include <textui/platform/headless.h>
#include <textui/textui.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fruit.h"

using namespace textui;

namespace {

int failures = 0;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n%s", what, screen_dump().c_str());
    ++failures;
  }
}

}  // namespace

int main() {
  // [guide headless]
  HeadlessDevice& dev = headless_start({.width = 80, .height = 25});
  PopupMenu menu{};
  fruit_menu(&menu);
  menu_show(&menu, 30, 8);
  expect(screen_text_rows(30, 8, 13, 3) ==
             std::vector<std::string>{"╔═╡ Fruit ╞═╗", "║ Apple     ║", "║ Banana    ║"},
         "the menu's top rows");
  expect(screen_attr_rows(32, 10, 1, 1)[0] == "1C", "B of Banana in the hot-key colour");
  dev.script({{hkey("d")}, {hkey("Down"), hkey("Enter")}});  // one group per wait
  expect(menu_run(&menu) == 2, "d is disabled, Down and Enter choose Banana");
  menu_hide(&menu);
  expect(screen_text_rows(30, 8, 13, 1)[0] == std::string(13, ' '), "the screen put back");
  // [/guide]
  if (failures == 0) std::printf("fruit_test: ok\n");
  return failures == 0 ? 0 : 1;
}
