// Menu bar: layout, refusals, bar mode, pull-downs and open mode, mouse, close.
#include <gtest/gtest.h>
#include <textui/menus.h>

#include <string>
#include <vector>

#include "menus_test_support.h"

namespace textui {
namespace {

// The top line of a bar with the given displayed titles at the given columns: title
// `selected` in the selected colour, the others with their hot letter at hot_pos (or -1).
Picture bar_line(int width, const std::vector<std::string>& texts, const std::vector<int>& cols,
                 const std::vector<int>& hot_pos, int selected) {
  // Starts from a blank line in the bar's own colour and then lays the titles over it. The
  // attributes stay one string per cell until the end, so that text and colour share the same
  // index.
  std::string text(static_cast<std::size_t>(width), ' ');
  std::vector<std::string> attr(static_cast<std::size_t>(width), "1F");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t k = 0; k < texts[i].size(); ++k) {
      // Columns count from 1 and strings from 0: Records at column 7 fills indexes 6 to 12.
      const std::size_t at = static_cast<std::size_t>(cols[i] - 1) + k;
      text[at] = texts[i][k];
      // Selection is tested first, so the hot letter of the selected title has the selected colour
      // as well. A hot_pos of -1 equals no k and leaves the title without a hot letter.
      attr[at] = static_cast<int>(i) == selected     ? "4E"
                 : static_cast<int>(k) == hot_pos[i] ? "1A"
                                                     : "1E";
    }
  }
  std::string attrs;
  for (const auto& a : attr) attrs += a;
  return Picture{{text}, {attrs}};
}

const std::vector<std::string> kDemoTexts = {"Records",  "Finance",    "Load/Store",
                                             "Invoices", "Statistics", "LOGOUT"};
// Positions within the displayed title, from 0. LOGOUT has its second letter hot, so "o" chooses
// it while "l" is left to Load/Store.
const std::vector<int> kDemoHot = {0, 0, 0, 0, 0, 1};

// The menu counts titles from 1, with 0 for no choice. The option is an item number from 1, 0 for
// a title chosen without a pull-down item, or -1 when the user left.
struct RunResult {
  std::int16_t status, menu, option;
};

RunResult run(MenuBar* bar) {
  // 99 is a result none of the tests expects from a completed run, so finding it afterwards shows
  // that bar_run left the outputs alone.
  RunResult r{0, 99, 99};
  r.status = bar_run(bar, &r.menu, &r.option);
  return r;
}

// The help callback is a plain function with no context argument, so it reports through a global,
// which each case has to reset before its run.
std::int16_t g_help_title = 0;
void record_title_help(std::int16_t title) { g_help_title = title; }

TEST(MenuBarLayout, TitleColumns) {
  static const char* const fev[] = {"File", "Edit", "View", nullptr};
  static const char* const exact[] = {"AAAA", "BBBB", nullptr};
  struct Case {
    int width;
    const char* const* titles;  // null: the demonstration bar
    std::vector<std::string> texts;
    std::vector<int> cols;
  };
  // The columns follow from the spare width. On 80 columns the titles take 48 and leave 32; 32 / 7
  // gives gaps of 4 between the six titles, and half of the remaining 12 goes to the left, so the
  // first title starts at column 7. On 50 columns the spare 2 gives no gaps and a margin of 1. The
  // last case has no spare column at all and must still be accepted.
  const Case cases[] = {
      {80, nullptr, kDemoTexts, {7, 18, 29, 43, 55, 69}},
      {132, nullptr, kDemoTexts, {13, 32, 51, 73, 93, 115}},
      {50, nullptr, kDemoTexts, {2, 9, 16, 26, 34, 44}},
      {40, fev, {"File", "Edit", "View"}, {8, 19, 30}},
      {8, exact, {"AAAA", "BBBB"}, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HeadlessConfig cfg;
    cfg.width = c.width;
    auto& dev = start(cfg);
    DemoBar demo;
    PopupMenu* none[3] = {nullptr, nullptr, nullptr};
    // Replaces the demonstration titles. Passing 0 in place of kBarHot means no character marks a
    // hot letter, which is why -1 is expected for every title below.
    if (c.titles) bar_init(&demo.bar, kBarAttr, kBarTitle, kBarSelected, c.titles, 0, none);
    dev.script({{hkey(KC_ESC)}});
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.option, -1);
    const std::vector<int> hot = c.titles ? std::vector<int>(c.texts.size(), -1) : kDemoHot;
    // Leaving with Esc keeps the bar on the screen, so the line has to be read before bar_close
    // takes it away.
    EXPECT_EQ(picture(1, 1, 0, 1), bar_line(c.width, c.texts, c.cols, hot, 0));
    // `none` is declared after `demo` and so is destroyed first; closing later would leave the bar
    // with pointers into a dead array.
    bar_close(&demo.bar);  // while `none` lives
  }
}

TEST(MenuBarLayout, RefusedBarsTouchNothing) {
  static const char* const one[] = {"OOnly", nullptr};
  // 22 entries: 21 titles and the null that ends the list.
  static std::vector<const char*> many(22, "TT");
  many[21] = nullptr;                                              // 21 titles
  // The hot mark takes one character of each title and is not displayed, so five characters show
  // as four. The two titles need 8 columns, and the case gives them 7.
  static const char* const exact[] = {"AAAAA", "BBBBB", nullptr};  // 8 wide shown
  struct Case {
    const char* name;
    int width;
    const char* const* titles;  // null: the demonstration bar
  };
  const Case cases[] = {
      {"one title", 80, one},
      {"21 titles", 80, many.data()},
      {"demonstration bar on 40 columns", 40, nullptr},
      {"one column too narrow", 7, exact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConfig cfg;
    cfg.width = c.width;
    auto& dev = start(cfg);
    DemoBar demo;
    // One pointer per title for the longest list; they may all name the same menu because no
    // pull-down is ever opened here.
    PopupMenu* menus[21];
    for (auto*& m : menus) m = &demo.finance;
    if (c.titles) bar_init(&demo.bar, kBarAttr, kBarTitle, kBarSelected, c.titles, kBarHot, menus);
    const Picture before = picture();
    dev.script({{hkey(KC_ESC)}});
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.menu, 99);
    EXPECT_EQ(r.option, 99);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(demo.bar.saved_line, nullptr);
    // The scripted Esc is still queued, so the refusal came before any wait for input.
    EXPECT_EQ(dev.groups_left(), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(demo.menus[i]->options, kDemoOptions);
    bar_close(&demo.bar);  // while `menus` lives
  }
}

TEST(MenuBarRun, KeySequences) {
  // The numbering differs between members: menu and last_title count titles from 1, with 0 for
  // none, while open counts from 0.
  struct Case {
    std::vector<const char*> keys;
    std::int16_t menu, option;
    std::uint8_t last_title;
    int open;  // 0-based title whose pull-down is left open, -1 for none
  };
  // Open mode outlasts a title without a pull-down. In Enter, Left, Left, Enter the first key
  // opens Records, Left wraps to LOGOUT, which has nothing to open, the next Left opens Statistics
  // by itself, and Enter takes its item 1: menu 5, option 1. In bar mode, as in Left, Right,
  // Enter, Enter, the arrows only move, and Records needs an Enter of its own to open.
  const Case cases[] = {
      {{"Esc"}, 0, -1, 0, -1},
      {{"Left", "Enter"}, 6, 0, 6, -1},
      {{"Left", "Right", "Enter", "Enter"}, 1, 1, 1, 0},
      {{"Right", "Down", "Down", "Enter"}, 2, 2, 2, 1},
      {{"Enter", "Right", "Enter"}, 2, 1, 2, 1},
      {{"Enter", "Left", "Enter"}, 6, 0, 6, -1},
      {{"Enter", "Left", "Esc"}, 0, -1, 0, -1},
      {{"Enter", "Left", "Right", "Enter"}, 1, 1, 1, 0},
      {{"Enter", "Left", "Left", "Enter"}, 5, 1, 5, 4},
      {{"Enter", "Esc", "Esc"}, 0, -1, 0, -1},
      {{"o"}, 6, 0, 6, -1},
      {{"O"}, 6, 0, 6, -1},
      {{"i", "Down", "Enter"}, 4, 2, 4, 3},
      {{"i", "Down", "Down", "Down", "Enter"}, 4, 5, 4, 3},      // Delete is disabled
      {{"Left", "Down", "Right", "Down", "Enter"}, 1, 1, 1, 0},  // Down on LOGOUT: nothing
      {{"Enter", "Left", "f", "Enter"}, 2, 1, 2, 1},
      {{"Enter", "Left", "o", "Right", "Down", "Enter"}, 1, 2, 1, 0},
      {{"s", "Right", "Enter"}, 6, 0, 6, -1},
      {{"Enter", "u"}, 1, 4, 1, 0},
      {{"Enter", "PgUp", "PgDn", "F2", "Ctrl-C", "Down", "Enter"}, 1, 2, 1, 0},
  };
  for (const Case& c : cases) {
    std::string trace;
    std::vector<HeadlessEvent> group;
    for (const char* k : c.keys) {
      trace += std::string(k) + " ";
      // Comparing with a std::string compares the characters; two const char* would compare
      // addresses.
      group.push_back(k == std::string("Ctrl-C") ? hkey(KC_CTRL_C) : hkey(k));
    }
    SCOPED_TRACE(trace);
    auto& dev = start();
    DemoBar demo;
    // Differs from the other pull-downs, so the check below notices if Finance came back with a
    // common default instead of its own options.
    demo.finance.options = 0x7F;
    dev.script_group(group);
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.menu, c.menu);
    EXPECT_EQ(r.option, c.option);
    EXPECT_EQ(demo.bar.last_title, c.last_title);
    for (int i = 0; i < 5; ++i) {
      // x is nonzero only while a pull-down is on the screen, so this checks that the expected one
      // is open and all others are closed.
      EXPECT_EQ(demo.menus[i]->x != 0, i == c.open) << "pull-down " << i + 1;
      EXPECT_EQ(demo.menus[i]->options, i == 1 ? 0x7F : kDemoOptions) << "pull-down " << i + 1;
    }
    EXPECT_EQ(dev.cursor_shapes.back().start, 6);
    EXPECT_TRUE(dev.beeps.empty());
  }
}

TEST(MenuBarRun, APullDownUnderTwoTitlesGetsItsOptionsBack) {
  static const char* const titles[] = {"One", "Two", nullptr};
  auto& dev = start();
  DemoBar demo;
  // Both titles share one menu. If its options were saved title by title after being changed for
  // the first, the second save would hold the changed value, and restoring it last would lose the
  // original.
  PopupMenu* shared[2] = {&demo.finance, &demo.finance};
  bar_init(&demo.bar, kBarAttr, kBarTitle, kBarSelected, titles, 0, shared);
  dev.script({{hkey(KC_RIGHT), hkey(KC_ENTER), hkey(KC_ENTER)}});
  const RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 2);
  EXPECT_EQ(r.option, 1);
  EXPECT_EQ(demo.finance.options, kDemoOptions);
  bar_close(&demo.bar);  // while `shared` lives
}

TEST(MenuBarRun, PullDownPlacement) {
  struct Case {
    int width;
    const char* key;
    int title;
    std::int16_t x;
  };
  // Choosing with Enter leaves the pull-down on the screen, so its position can be read after the
  // run. It starts at its title's column unless that would pass the right edge; moved to 33 it
  // ends at 33 + 18 - 1 = 50.
  const Case cases[] = {
      {80, "r", 0, 7},
      {80, "s", 4, 55},
      {50, "i", 3, 26},
      {50, "s", 4, 33},  // 34 + 18 - 1 passes column 50: shifted to end there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + c.key);
    HeadlessConfig cfg;
    cfg.width = c.width;
    auto& dev = start(cfg);
    DemoBar demo;
    dev.script({{hkey(c.key), hkey(KC_ENTER)}});
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.menu, c.title + 1);
    const PopupMenu* m = demo.menus[c.title];
    EXPECT_EQ(m->x, c.x);
    EXPECT_EQ(m->y, 2);
    // 0xBB is the double-line top-right corner in code page 437; finding it at the computed column
    // shows that the whole width was drawn on the screen.
    EXPECT_EQ(screen_cell(m->x + m->width - 1, 2).ch, 0xBB);  // top-right corner
  }
}

TEST(MenuBarRun, PullDownThatDoesNotFitChoosesTheTitle) {
  HeadlessConfig cfg;
  cfg.height = 8;  // Records is 8 rows high and would need rows 2 to 9
  auto& dev = start(cfg);
  DemoBar demo;
  const Picture below = picture(1, 2);
  // One group for each of the two runs. Records does not fit, so Enter returns title 1 with option
  // 0, as for a title that has no pull-down. Finance does open on these 8 rows, and its first item
  // is taken.
  dev.script({{hkey(KC_ENTER)}, {hkey("f"), hkey(KC_ENTER)}});
  RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 1);
  EXPECT_EQ(r.option, 0);
  EXPECT_EQ(demo.bar.last_title, 1);
  EXPECT_EQ(demo.records.x, 0);
  EXPECT_EQ(picture(1, 2), below);
  r = run(&demo.bar);  // bar mode on Records, not into its pull-down
  EXPECT_EQ(r.menu, 2);
  EXPECT_EQ(r.option, 1);
}

TEST(MenuBarRun, ChoiceLeavesThePullDownOpenAndIsReentered) {
  auto& dev = start();
  DemoBar demo;
  dev.script({{hkey(KC_ENTER), hkey("Down"), hkey("Down"), hkey(KC_ENTER)}});
  RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 1);
  EXPECT_EQ(r.option, 3);
  EXPECT_EQ(demo.records.x, 7);
  EXPECT_EQ(demo.records.options, kDemoOptions);
  const Picture open = picture();

  // Straight back in, item 3 still highlighted; Up, Down and F1 work at once.
  dev.script({{hkey(KC_ENTER)}});
  r = run(&demo.bar);
  EXPECT_EQ(r.option, 3);
  EXPECT_EQ(picture(), open);
  dev.script({{hkey("Up"), hkey(KC_ENTER)}});
  EXPECT_EQ(run(&demo.bar).option, 2);
  // The highlight is on item 2 from the run before. F1 only beeps and the menu goes on waiting, so
  // Down reaches item 3.
  dev.script({{hkey("F1"), hkey("Down"), hkey(KC_ENTER)}});
  EXPECT_EQ(run(&demo.bar).option, 3);
  EXPECT_EQ(dev.beeps.size(), 1u);  // Records has no help callback

  // Esc closes it and forgets the title; Esc on the bar then leaves.
  dev.script({{hkey(KC_ESC), hkey(KC_ESC)}});
  r = run(&demo.bar);
  EXPECT_EQ(r.menu, 0);
  EXPECT_EQ(r.option, -1);
  EXPECT_EQ(demo.records.x, 0);
  EXPECT_EQ(demo.bar.last_title, 0);

  // Esc in bar mode keeps the title of the last choice.
  dev.script({{hkey("Left"), hkey(KC_ENTER)}, {hkey(KC_ESC)}, {hkey(KC_ENTER)}});
  EXPECT_EQ(run(&demo.bar).menu, 6);
  EXPECT_EQ(run(&demo.bar).menu, 0);
  EXPECT_EQ(demo.bar.last_title, 6);
  r = run(&demo.bar);
  EXPECT_EQ(r.menu, 6);
  EXPECT_EQ(r.option, 0);
}

TEST(MenuBarRun, F1OnTheBarAndInOpenMode) {
  struct Case {
    bool with_help;
    std::vector<const char*> keys;
    std::int16_t title;
  };
  // The callback receives the selected title counted from 1, in open mode too: Left from Records
  // wraps to LOGOUT, title 6. Without a callback F1 beeps once and the run goes on to the Esc.
  const Case cases[] = {
      {true, {"Right", "F1", "Esc"}, 2},
      {true, {"Enter", "Left", "F1", "Esc"}, 6},
      {false, {"F1", "Esc"}, 0},
      {false, {"Enter", "Left", "F1", "Esc"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    auto& dev = start();
    DemoBar demo;
    // The global keeps its value between cases, and the cases without help expect 0.
    g_help_title = 0;
    if (c.with_help) bar_set_help(&demo.bar, record_title_help);
    std::vector<HeadlessEvent> group;
    for (const char* k : c.keys) group.push_back(hkey(k));
    dev.script_group(group);
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(g_help_title, c.title);
    EXPECT_EQ(dev.beeps.size(), c.with_help ? 0u : 1u);
  }
}

TEST(MenuBarMouse, ClicksOnTheTopLine) {
  struct Case {
    const char* name;
    int col, row;  // 0-based
    std::vector<const char*> then;
    std::int16_t menu, option;
  };
  // Mouse columns count from 0, so LOGOUT, drawn at columns 69 to 74, covers 68 to 73 here. It has
  // no pull-down, so a click on it must end the run by itself; no key follows that could do so. A
  // click on Finance only opens the pull-down, and Enter makes the choice. Clicks that miss are
  // ignored without a beep.
  const Case cases[] = {
      {"LOGOUT first character", 68, 0, {}, 6, 0},
      {"LOGOUT last character", 73, 0, {}, 6, 0},
      {"just after LOGOUT", 74, 0, {"Esc"}, 0, -1},
      {"just before LOGOUT", 67, 0, {"Esc"}, 0, -1},
      {"between titles", 14, 0, {"Esc"}, 0, -1},
      {"second row under LOGOUT", 70, 1, {"Esc"}, 0, -1},
      {"Finance opens its pull-down", 17, 0, {"Enter"}, 2, 1},
      {"last character of Records", 12, 0, {"Down", "Enter"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& dev = start();
    DemoBar demo;
    std::vector<HeadlessEvent> then;
    for (const char* k : c.then) then.push_back(hkey(k));
    dev.script({{hclick(MOUSE_BUTTON_LEFT, c.col, c.row)}, then});
    const RunResult r = run(&demo.bar);
    EXPECT_EQ(r.menu, c.menu);
    EXPECT_EQ(r.option, c.option);
    EXPECT_TRUE(dev.beeps.empty());
  }
}

TEST(MenuBarMouse, RightClickBeepsOnTheBarAndClosesAPullDown) {
  auto& dev = start();
  DemoBar demo;
  // The first right click meets the bare bar and gives the one beep. Enter then opens Records, the
  // second right click closes it silently, and Esc leaves the bar. Since all groups are used up,
  // neither click ended the run.
  dev.script({{hclick(MOUSE_BUTTON_RIGHT, 30, 0)},
              {hkey(KC_ENTER)},
              {hclick(MOUSE_BUTTON_RIGHT, 10, 4)},
              {hkey(KC_ESC)}});
  const RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 0);
  EXPECT_EQ(r.option, -1);
  EXPECT_EQ(dev.beeps.size(), 1u);
  EXPECT_EQ(demo.records.x, 0);
  EXPECT_EQ(dev.groups_left(), 0u);
}

TEST(MenuBarClose, RestoresTopLineAndPullDownArea) {
  auto& dev = start();
  // A distinctive colour and cursor position, set before the first picture, so that the checks
  // after the run would notice either being left changed.
  screen_set_attr(0x2A);
  screen_gotoxy(5, 9);
  const Picture before = picture();
  DemoBar demo;
  dev.script({{hkey("l"), hkey("Down"), hkey(KC_ENTER)}});
  const RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 3);
  EXPECT_EQ(r.option, 2);
  // Colour and cursor are already back after the run, although the bar and its pull-down stay
  // drawn until bar_close.
  EXPECT_EQ(screen_attr(), 0x2A);
  EXPECT_EQ(screen_wherex(), 5);
  EXPECT_EQ(screen_wherey(), 9);
  EXPECT_EQ(bar_close(&demo.bar), 0);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(demo.data_load.x, 0);
  EXPECT_EQ(demo.bar.saved_line, nullptr);
  EXPECT_EQ(demo.bar.ready, 0);
  // A closed bar is refused at once: no key is scripted, and the outputs keep their 99. Closing it
  // a second time returns 1 and draws nothing, so the old line is not put back twice.
  const RunResult again = run(&demo.bar);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.menu, 99);
  EXPECT_EQ(bar_close(&demo.bar), 1);
  EXPECT_EQ(picture(), before);
}

TEST(MenuBarClose, ClosingOnlyThePullDownKeepsTheBarAndItsTitle) {
  auto& dev = start();
  DemoBar demo;
  EXPECT_EQ(bar_close_pulldown(&demo.bar), 1) << "nothing chosen, nothing open";
  dev.script({{hkey(KC_ENTER), hkey("Down"), hkey(KC_ENTER)}});
  ASSERT_EQ(run(&demo.bar).option, 2);
  // Taken while the pull-down is open, and limited to the top row because only the rows below may
  // change when it closes.
  const Picture top = picture(1, 1, 0, 1);
  EXPECT_EQ(bar_close_pulldown(&demo.bar), 0);
  EXPECT_EQ(demo.records.x, 0);
  EXPECT_EQ(picture(1, 1, 0, 1), top) << "the bar stays drawn";
  EXPECT_EQ(bar_close_pulldown(&demo.bar), 1) << "closed already";
  // The next run starts on Records in bar mode: Enter opens it at its first item.
  dev.script({{hkey(KC_ENTER)}, {hkey(KC_ENTER)}});
  // The first Enter opens Records and the second chooses. Option 2 is the item highlighted in the
  // earlier run; closing the pull-down does not move the highlight.
  const RunResult r = run(&demo.bar);
  EXPECT_EQ(r.menu, 1);
  EXPECT_EQ(r.option, 2) << "the pull-down keeps its highlight";
  EXPECT_EQ(bar_close(&demo.bar), 0);
}

TEST(MenuBarClose, NeverRunBar) {
  start();
  const Picture before = picture();
  DemoBar demo;
  // Initialising makes the bar ready, so the close succeeds without a run. No line was saved yet,
  // so there is nothing to put back and the screen must stay as it was.
  EXPECT_EQ(bar_close(&demo.bar), 0);
  EXPECT_EQ(demo.bar.ready, 0);
  EXPECT_EQ(picture(), before);
}

}  // namespace
}  // namespace textui
