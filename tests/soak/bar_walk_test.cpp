// A random walk through a menu bar with pull-downs and help boxes, in one process, so what the
// programs cannot show from outside is checked: between bar_run calls every pull-down has its
// own options back, and after bar_close the screen is as it was.
#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/menus.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pictures.h"
#include "soak_device.h"
#include "testing.h"

namespace textui {
namespace {

// SOAK_BAR_EVENTS lengthens the walk.
long walk_events() {
  // atol gives 0 for text that is not a number, so an unset, non-numeric, zero or negative setting
  // ends in the 100,000 default.
  const char* e = std::getenv("SOAK_BAR_EVENTS");
  return e != nullptr && std::atol(e) > 0 ? std::atol(e) : 100'000;
}

// LOGOUT is the fourth title, and the fourth entry of the menus array is its closing null, so that
// title has no pull-down behind it. A title added before it needs a menu at the same index.
const char* const kTitles[] = {"RRecords", "FFinance", "IInvoices", "OLOGOUT", nullptr};
const char* const kRecords[] = {"PPatient", "SStaff", "DDoctors", nullptr};
const char* const kFinance[] = {"Credits", "Debits", "Unpaid", nullptr};
const char* const kInvoices[] = {"New", "Browse all", "Find", "Delete", nullptr};

void help(std::int16_t item) {
  // The box is answered by the same device callback as the bar, so keys and clicks spent on help
  // count towards the walk too.
  MessageBox box{};
  msgbox_init(&box, "Help", 0x17, 0x1F, 0x17, FRAME_SINGLE);
  msgbox_printf(&box, "for option %d.", item);
  msgbox_show(&box, 25, 20);
  msgbox_free(&box);
}

std::vector<KeyCode> walk_keys() {
  std::vector<std::string> names = {"Esc",  "Enter", "Alt-M",     "Ctrl-C", "PgUp",
                                    "PgDn", "Tab",   "Backspace", "Space",  "KP-Enter"};
  for (const char* k : {"Up", "Down", "Left", "Right", "Home", "End", "Ins", "Del"}) {
    names.push_back(k);
    names.push_back(std::string("Grey-") + k);
    names.push_back(std::string("Ctrl-") + k);
  }
  for (int n = 1; n <= 12; ++n)
    for (const char* m : {"", "Shift-", "Ctrl-", "Alt-"})
      names.push_back(m + std::string("F") + std::to_string(n));
  // The capitals are first letters from the titles and item lists above.
  for (char c : std::string("abcdefghijklmnopqrstuvwxyzRFIOPSDN0123456789"))
    names.push_back(std::string(1, c));
  std::vector<KeyCode> keys;
  for (const std::string& n : names) {
    // A name that key_by_name refuses is dropped without a failure, so the walk draws from at most
    // 126 codes: 10 + 24 + 48 + 44.
    KeyCode k = 0;
    if (key_by_name(n, &k)) keys.push_back(k);
  }
  return keys;
}

TEST(SoakBarWalk, EveryPullDownHasItsOptionsBackBetweenRuns) {
  testing_reset_program_state();
  HeadlessConfig cfg;
  for (int y = 0; y < 25; ++y) {
    std::string r;
    // Characters run from 0x30 to 0x6B. Each row is the one above shifted by three, so a patch put
    // back one row or one column off shows up in the comparison.
    for (int x = 0; x < 80; ++x) r += static_cast<char>(0x30 + (x + 3 * y) % 60);
    cfg.screen.push_back(r);
  }
  cfg.screen_attr = 0x2A;
  SoakDevice dev(cfg);
  headless_install(&dev, cfg);
  const Picture start = picture();
  mouse_set_mode(MOUSE_ON);

  PopupMenu records{}, finance{}, invoices{};
  PopupMenu* const menus[] = {&records, &finance, &invoices, nullptr};
  menu_init(&records, "Records", 0x3E, 0x31, 0x5F, 0x1F, 0x57,
            MENU_END_ESC | MENU_END_PGUP | MENU_END_FKEY, FRAME_DOUBLE, kRecords, 0x5C);
  menu_init(&finance, "Finance", 0x3E, 0x31, 0x5F, 0x1F, 0x57, MENU_END_CTRL_C | MENU_END_PGDN,
            FRAME_SINGLE, kFinance, 0);
  menu_init(&invoices, "Invoices", 0x3E, 0x31, 0x5F, 0x1F, 0x57, MENU_END_FKEY, FRAME_DOUBLE,
            kInvoices, 0);
  menu_set_help(&invoices, help);
  menu_enable_item(&invoices, 4, 0);
  // Read before bar_init is handed the menus, so these are the values menu_init set and not
  // something the bar has changed.
  const std::uint8_t options[] = {records.options, finance.options, invoices.options};
  MenuBar bar{};
  bar_init(&bar, 0x1F, 0x1E, 0x4E, kTitles, 0x1A, menus);
  bar_set_help(&bar, help);

  const std::vector<KeyCode> keys = walk_keys();
  // A fixed seed and plain remainders, with no library distribution, make the draws repeatable.
  std::mt19937 rng(20261224);
  const long total = walk_events();
  dev.answer = [&]() -> std::vector<HeadlessEvent> {
    if (dev.answered >= total) return {hkey(KC_ESC)};  // walk over: out to the bar, and off it
    std::vector<HeadlessEvent> evs;
    // Three batches in four hold one event; the rest hold one to three. The last batch can
    // therefore overshoot the total by two.
    const int n = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 3 : 0);
    for (int i = 0; i < n; ++i) {
      if (rng() % 8 == 0) {
        // One draw a statement: the order of arguments is the compiler's.
        const int button = rng() % 2 == 0 ? MOUSE_BUTTON_LEFT : MOUSE_BUTTON_RIGHT;
        const int col = static_cast<int>(rng() % 80);
        evs.push_back(hclick(button, col, static_cast<int>(rng() % 25)));
      } else {
        evs.push_back(hkey(keys[rng() % keys.size()]));
      }
    }
    return evs;
  };

  long runs = 0, choices = 0;
  std::int16_t menu_no = 0, option_no = 0;
  // A run that returns menu 0 before the total is reached is simply followed by another. After it,
  // the loop goes on until a run ends without a choice, so the walk finishes outside every
  // pull-down.
  while (dev.answered < total || menu_no != 0) {
    ASSERT_EQ(bar_run(&bar, &menu_no, &option_no), 0);
    ++runs;
    if (menu_no != 0) ++choices;
    ASSERT_EQ(records.options, options[0]) << "after run " << runs;
    ASSERT_EQ(finance.options, options[1]) << "after run " << runs;
    ASSERT_EQ(invoices.options, options[2]) << "after run " << runs;
  }
  ASSERT_EQ(bar_close(&bar), 0);
  EXPECT_EQ(picture(), start);
  std::printf("soak: bar walk of %ld events, %ld bar_run calls (%ld choices)\n", dev.answered, runs,
              choices);
}

}  // namespace
}  // namespace textui
