// 10 000 open/close cycles of every widget in one process: each leaves the screen as it found
// it, and resident memory at the end is what it was after the first cycles (the sanitized
// build checks for leaks at exit instead: its allocator holds freed memory back on purpose).
#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/windows.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "pictures.h"
#include "soak_device.h"
#include "testing.h"

namespace textui {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above, while Clang can be asked through __has_feature. That
// question sits in a nested #if because a preprocessor without __has_feature could not parse the
// call.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kCycles = 10'000;
constexpr int kWarmUp = 100;  // first cycles: stdio buffers and the allocator's own tables
// Small against any steady leak: with 4 kB pages, 16 bytes lost per cycle come to about 39 pages
// over 10,000 cycles.
constexpr long kSlackPages = 2;

// Resident pages, all of them or only the process's own memory: file-backed pages (code run
// for the first time) are no memory the program holds.
long resident_pages(bool own = true) {
  // The first three numbers of statm are total size, resident and shared, counted in pages; shared
  // includes the file-backed pages, which is why it is subtracted.
  long size = 0, resident = 0, shared = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  if (std::fscanf(f, "%ld %ld %ld", &size, &resident, &shared) != 3) resident = shared = -1;
  std::fclose(f);
  return own ? resident - shared : resident;
}

std::vector<std::string> patterned_rows() {
  std::vector<std::string> rows;
  for (int y = 0; y < 25; ++y) {
    std::string r;
    // Values stay within 0x21 to 0xFE, so there are no control characters or blanks. As 7 and 222
    // share no factor, the 80 characters of a row all differ, and a cell restored from the wrong
    // column is noticed.
    for (int x = 0; x < 80; ++x) r += static_cast<char>(0x21 + (x * 7 + y * 13) % 0xDE);
    rows.push_back(r);
  }
  return rows;
}

std::string fixture(const char* name) {
  // Without the variable the path is relative, so the test must then be started from the directory
  // that holds tests/data.
  const char* root = std::getenv("TEXTUI_TEST_DATA");
  return std::string(root != nullptr ? root : "tests/data") + "/forms/" + name;
}

const char* const kItems[] = {"AAlpha", "BBravo", "CCharlie", nullptr};
const char* const kTitles[] = {"FFile", "EEdit", nullptr};

struct Widget {
  const char* name;
  // The whole list is delivered at one wait, and again from its beginning at the next.
  std::vector<HeadlessEvent> answer;  // what the user does at each wait
  std::function<bool()> cycle;        // one open/close; false on a refusal
};

TEST(SoakWidgets, TenThousandOpenCloseCyclesOfEveryWidgetHoldNoMemory) {
  testing_reset_program_state();
  HeadlessConfig cfg;
  cfg.screen = patterned_rows();
  cfg.screen_attr = 0x1E;
  SoakDevice dev(cfg);
  headless_install(&dev, cfg);
  mouse_set_mode(MOUSE_ON);
  const Picture start = picture();

  // Declared outside the cycle because pulls holds its address; the bar's cycle initialises it
  // afresh each time.
  PopupMenu pull{};
  PopupMenu* const pulls[] = {&pull, nullptr};
  const std::string form_file = fixture("sample.CFO");
  const Widget widgets[] = {
      {"popup menu",
       {hkey("Down"), hkey("Enter")},
       [] {
         PopupMenu m{};
         if (menu_init(&m, "Menu", 0x1E, 0x1F, 0x70, 0x07, 0x78, MENU_END_ESC, FRAME_DOUBLE, kItems,
                       0x1C) != 0 ||
             menu_show(&m, 10, 5) != 0)
           return false;
         // Down moves from the first item to the second and Enter takes it, hence 2. The result is
         // kept so that the menu is hidden even after a wrong choice; the other cycles close their
         // widgets in the same way.
         const bool chose = menu_run(&m) == 2;
         return menu_hide(&m) == 0 && chose;
       }},
      {"bar with a pull-down",
       {hkey("Enter"), hkey("Down"), hkey("Enter")},
       [&] {
         MenuBar bar{};
         menu_init(&pull, "File", 0x1E, 0x1F, 0x70, 0x07, 0x78, MENU_END_ESC, FRAME_SINGLE, kItems,
                   0x1C);
         bar_init(&bar, 0x17, 0x1F, 0x71, kTitles, 0x1C, pulls);
         std::int16_t menu_no = 0, option_no = 0;
         const bool ran =
             bar_run(&bar, &menu_no, &option_no) == 0 && menu_no == 1 && option_no == 2;
         return bar_close(&bar) == 0 && ran;
       }},
      {"message box with input",
       {hkey("a"), hkey("b"), hkey("Enter")},
       [] {
         MessageBox box{};
         EditBuffer buf{};
         buf.max_length = 10;
         msgbox_init(&box, "Name", 0x1E, 0x1F, 0x70, FRAME_DOUBLE);
         msgbox_printf(&box, "Who are you?");
         // Twenty blanks make up the second line of the box, the one input_row = 2 points at.
         msgbox_printf(&box, "%20s", "");
         box.input_on = 1;
         box.input_col = 1;
         box.input_row = 2;
         box.input_buf = &buf;
         // The two letters typed before Enter give the length of 2. A buffer carried over between
         // cycles could break that count, so buf is created anew in each.
         const bool shown = msgbox_show(&box, 20, 8) == 0 && buf.result_length == 2;
         return msgbox_free(&box) == 0 && shown;
       }},
      {"form load, show, set, hide, free",
       {hkey("Esc")},
       [&] {
         Form form{};
         if (form_load(&form, form_file.c_str()) != 0) return false;
         std::int16_t name = 0;
         FieldValue v{};
         char text[] = "Grace";
         v.as_text = text;
         // The steps depend on their order: form_find_field fills in the number that
         // form_set_value uses. It reports success with a nonzero value, unlike its neighbours,
         // which return 0.
         const bool ok = form_show(&form, 5, 4) == 0 &&
                         form_find_field(&form, "name", &name) != 0 &&
                         form_set_value(&form, name, &v) == 0 && form_hide(&form) == 0;
         form_free(&form);
         return ok;
       }},
      {"text window with output and input",
       {hkey("4"), hkey("2"), hkey("Enter")},
       [] {
         TextWindow w{};
         if (win_open(&w, 30, 5, 24, 8, "Log", 0x1E, 0x1F, 0x17, FRAME_DOUBLE) != 0) return false;
         // Twelve lines are more than a window opened 24 by 8 can hold, so output past the last
         // row is exercised as well.
         for (int i = 1; i <= 12; ++i) win_printf(&w, "line %d of the log\n", i);
         char answer[8] = "";
         std::int16_t length = 0;
         // The limit of 5 characters stays below the 8 bytes of answer, leaving room for a
         // terminator.
         const bool ok = win_input(&w, 5, answer, &length) == 0 && length == 2;
         return win_close(&w) == 0 && ok;
       }},
      {"confirm box",
       {hkey("y")},
       [] { return confirm_box(20, 20, 0x4F, 0x70, "Really, %s?", "now") == 1; }},
  };

  // Warm-up: the first cycles, a comparison and a line of output take what they keep.
  for (const Widget& w : widgets) {
    dev.answer = [&] { return w.answer; };
    for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(w.cycle()) << w.name;
    ASSERT_EQ(picture(), start) << w.name;
  }
  std::printf("soak: %d cycles of each of %zu widgets\n", kCycles, std::size(widgets));
  // Printing and flushing before the first reading lets stdio set up its buffer for stdout during
  // the warm-up; otherwise that memory would count as growth.
  std::fflush(stdout);
  const long page_kb = sysconf(_SC_PAGESIZE) / 1024;
  const long before = resident_pages(), before_all = resident_pages(false);
  // A fixed array, so storing the readings allocates nothing while memory is being measured.
  long after_each[std::size(widgets)] = {};
  for (std::size_t k = 0; k < std::size(widgets); ++k) {
    const Widget& w = widgets[k];
    dev.answer = [&] { return w.answer; };
    for (int i = 0; i < kCycles; ++i) {
      ASSERT_TRUE(w.cycle()) << w.name << ", cycle " << i;
      // The screen is compared after cycles 0, 1000 and so on up to 9000; the check behind the
      // loop covers the last cycle.
      if (i % 1000 == 0) {
        ASSERT_EQ(picture(), start) << w.name << ", cycle " << i;
      }
    }
    ASSERT_EQ(picture(), start) << w.name;
    after_each[k] = resident_pages();
  }
  // Taken before the report is printed, so formatting the results cannot add to the figure.
  const long after = resident_pages(), after_all = resident_pages(false);
  for (std::size_t k = 0; k < std::size(widgets); ++k)
    std::printf("soak: after the %s: resident %ld kB\n", widgets[k].name, after_each[k] * page_kb);
  std::printf(
      "soak: %d cycles of %zu widgets: own resident memory %ld kB at start, %ld kB at end "
      "(with file-backed pages %ld kB, %ld kB)%s\n",
      kCycles, std::size(widgets), before * page_kb, after * page_kb, before_all * page_kb,
      after_all * page_kb, kSanitized ? "; sanitized: leaks are checked at exit" : "");
  // The bound covers all the widgets together, 60,000 cycles in total, and only growth counts: a
  // process that shrank passes.
  if (!kSanitized) {
    EXPECT_LE(after - before, kSlackPages) << "pages gained over the cycles";
  }
}

}  // namespace
}  // namespace textui
