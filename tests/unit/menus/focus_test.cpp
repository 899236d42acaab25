// The focus hint each widget gives the device while it waits with the cursor hidden (screen
// readers follow the terminal cursor): the text at the hinted cell at every wait, and nothing
// of the console state or the hint left changed when the widget ends.
#include <gtest/gtest.h>
#include <textui/menus.h>
#include <textui/windows.h>

#include <functional>
#include <string>
#include <vector>

#include "menus_test_support.h"

namespace textui {
namespace {

// Runs each widget to its end on a scripted headless device and records, at every wait for input,
// the screen text that starts at the hinted cell. The small runners open a popup menu, a bar or a
// box and return once the scripted keys have closed it. In the table each group of keys answers
// one wait, so a case lists as many expected texts as groups. After the run the hint and the
// console state must be what they were before it.
void show_help_box() {
  MessageBox box;
  msgbox_init(&box, "HELP", kHelpTitle, kHelpFrame, kHelpText, FRAME_DOUBLE);
  msgbox_printf(&box, "Sorry, no help");
  msgbox_printf(&box, "defined currently");
  msgbox_show(&box, 23, 20);
  msgbox_free(&box);
}

// Adapts the box to the callback type that menus and bars share; the number passed in is not
// needed here.
void help_for(std::int16_t) { show_help_box(); }

void run_popup(bool all_disabled) {
  ScopedMenu menu;
  DemoBar::init(&menu, "Records", kRecordsItems, kMenuHot);
  // Items are numbered from 1. With all of them disabled nothing can be highlighted, which is the
  // case where the hint falls back to the first item.
  if (all_disabled)
    for (int i = 1; i <= 6; ++i) menu_enable_item(&menu, static_cast<std::int16_t>(i), 0);
  menu_show(&menu, 10, 5);
  menu_set_help(&menu, help_for);
  menu_run(&menu);
}

void run_bar(bool with_help) {
  DemoBar demo;
  if (with_help) bar_set_help(&demo.bar, help_for);
  std::int16_t menu_no = 0, option_no = 0;
  bar_run(&demo.bar, &menu_no, &option_no);
}

TEST(FocusHint, EachWaitingWidgetPointsAtWhatIsSelected) {
  // Traced for the first case: the menu waits on Patient, Down moves to Staff, Up returns to
  // Patient, a second Up wraps round to Invoice, and Enter ends the run. The last group therefore
  // answers the wait at which Invoice was seen, and adds no text of its own.
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<std::vector<HeadlessEvent>> script;
    std::vector<std::string> at_hint;  // what starts at the hinted cell, one per wait
  } cases[] = {
      {"popup menu: the highlighted item, as it moves",
       [] { run_popup(false); },
       {{hkey("Down")}, {hkey("Up")}, {hkey("Up")}, {hkey("Enter")}},
       {"Patient", "Staff", "Patient", "Invoice"}},
      {"popup menu: its help box, then the item again",
       [] { run_popup(false); },
       {{hkey("F1")}, {hkey("Enter")}, {hkey("Esc")}},
       {"Patient", "Sorry, no help", "Patient"}},
      {"popup menu without an enabled item: its first item",
       [] { run_popup(true); },
       {{hkey("Down")}, {hkey("Esc")}},
       {"Patient", "Patient"}},
      {"bar: the selected title, the pull-down's item, a title without one",
       [] { run_bar(false); },
       {{hkey("Left")},
        {hkey("Left")},
        {hkey("Down")},
        {hkey("Down")},
        {hkey("Right")},
        {hkey("Esc")}},
       {"Records", "LOGOUT", "Statistics", "Patient", "Staff", "LOGOUT"}},
      {"bar: back on the title after the pull-down closes",
       [] { run_bar(false); },
       {{hkey("Right")}, {hkey("Down")}, {hkey("Esc")}, {hkey("Esc")}},
       {"Records", "Finance", "Credits", "Finance"}},
      {"bar: its help box, then the title again",
       [] { run_bar(true); },
       {{hkey("F1")}, {hkey("Enter")}, {hkey("Esc")}},
       {"Records", "Sorry, no help", "Records"}},
      {"message box: its first text line",
       [] { show_help_box(); },
       {{hkey("x")}, {hkey("Enter")}},
       {"Sorry, no help", "Sorry, no help"}},
      {"confirm box: the question",
       [] { confirm_box(20, 10, 0x4F, 0x70, "Quit now?"); },
       {{hkey("x")}, {hkey("y")}},
       {"Quit now?", "Quit now?"}},
      {"confirm box at its fallback place",
       [] { confirm_box(78, 10, 0x4F, 0x70, "Quit now?"); },
       {{hkey("n")}},
       {"Confirm (Y,N)?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotDevice& dev = start();
    std::vector<std::string> seen;
    // Called from inside c.run(), before the keys for that wait take effect, so the first entry
    // shows the selection the widget opened with.
    dev.on_wait = [&] {
      const HeadlessFocus f = dev.focus;
      // Columns count from 1, so x == 0 can stand for no hint. The row is read from the hinted
      // cell onwards and also holds whatever follows the text, which is why the check below
      // compares only a prefix.
      seen.push_back(f.x == 0 ? "(no hint)" : screen_text_rows(f.x, f.y, 0, 1)[0]);
    };
    for (const auto& group : c.script) dev.script_group(group);
    // Moves the cursor to a chosen place before the state is saved, so a widget that left it
    // elsewhere would be caught.
    screen_gotoxy(12, 14);
    const ConsoleState before = console_state();
    c.run();
    EXPECT_EQ(dev.groups_left(), 0u);
    // Must stop the test on a mismatch, because the loop below indexes at_hint by the number of
    // waits seen.
    ASSERT_EQ(seen.size(), c.at_hint.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
      EXPECT_EQ(seen[i].substr(0, c.at_hint[i].size()), c.at_hint[i]) << "wait " << i + 1;
    EXPECT_EQ(dev.focus, (HeadlessFocus{0, 0})) << "the hint outlives the widget";
    EXPECT_EQ(console_state(), before);
  }
}

TEST(FocusHint, AWidgetPutsBackTheHintItFound) {
  SnapshotDevice& dev = start();
  dev.script({{hkey("y")}});
  // A hint other than {0, 0} tells putting back the old one from merely clearing it. During the
  // wait the box at 20, 10 hints at 22, 11, where its question starts.
  platform_set_focus(5, 7);
  confirm_box(20, 10, 0x4F, 0x70, "Quit now?");
  EXPECT_EQ(dev.focus_at_wait, (std::vector<HeadlessFocus>{{22, 11}}));
  EXPECT_EQ(dev.focus, (HeadlessFocus{5, 7}));
}

}  // namespace
}  // namespace textui
