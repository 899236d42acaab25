// Nested loops: help callbacks showing message boxes from inside menu_run inside bar_run.
#include <gtest/gtest.h>
#include <textui/menus.h>

#include "menus_test_support.h"

namespace textui {
namespace {

// The demonstration's two help callbacks.
void item_help(std::int16_t item) {
  MessageBox box;
  msgbox_init(&box, "Help", kHelpTitle, kHelpFrame, kHelpText, FRAME_SINGLE);
  msgbox_printf(&box, "Sorry, no help defined currently");
  msgbox_printf(&box, "for option %d.", item);
  msgbox_show(&box, 25, 20);
  msgbox_free(&box);
}

void title_help(std::int16_t title) {
  MessageBox box;
  msgbox_init(&box, "HELP", kHelpTitle, kHelpFrame, kHelpText, FRAME_DOUBLE);
  msgbox_printf(&box, "Sorry, no help defined currently");
  msgbox_printf(&box, "for option %s.", kBarTitles[title - 1]);
  msgbox_show(&box, 23, 20);
  msgbox_free(&box);
}

TEST(Nesting, HelpBoxesInsideThePullDownAndTheBarRestoreInReverseOrder) {
  auto& dev = start();
  screen_set_attr(0x2A);
  screen_gotoxy(12, 14);
  const Picture before = picture();
  DemoBar demo;
  menu_set_help(&demo.invoices, item_help);
  bar_set_help(&demo.bar, title_help);

  dev.script({
      {hkey("F1")},                         // 1: the bar's help for Records
      {hkey(KC_ENTER)},                     // 2: inside the box
      {hkey("i")},                          // 3: back on the bar; open Invoices
      {hkey("Down"), hkey("Down")},         // 4: pull-down open
      {hkey("F1")},                         // 5: Find highlighted
      {hkey("x"), hkey("Down")},            // 6: inside the box: ignored
      {hclick(MOUSE_BUTTON_LEFT, 40, 21)},  // 7: still inside the box; the click closes it
      {hkey(KC_ESC)},                       // 8: back in the pull-down; close it
      {hkey(KC_ESC)},                       // 9: back on the bar; leave
  });
  std::int16_t menu_no = 99, option_no = 99;
  ASSERT_EQ(bar_run(&demo.bar, &menu_no, &option_no), 0);
  EXPECT_EQ(menu_no, 0);
  EXPECT_EQ(option_no, -1);
  ASSERT_EQ(dev.snapshots.size(), 9u);
  const auto& snap = dev.snapshots;

  // The boxes as the user saw them.
  auto row = [&](std::size_t shot, int y) {
    return snap[shot].text[static_cast<std::size_t>(y - 1)];
  };
  EXPECT_NE(row(1, 22).find("║ for option RRecords.             ║"), std::string::npos)
      << row(1, 22);
  EXPECT_NE(row(1, 20).find("╡ HELP ╞"), std::string::npos);
  EXPECT_NE(row(5, 22).find("│ for option 3.                    │"), std::string::npos)
      << row(5, 22);
  EXPECT_EQ(snap[5], snap[6]);  // keys other than Enter and Esc left the box alone

  // Each box gave back exactly what was under it.
  EXPECT_EQ(snap[2], snap[0]);
  EXPECT_EQ(snap[7], snap[4]);

  // The pull-down is gone, the bar is still up, the console state is the caller's.
  EXPECT_EQ(demo.invoices.x, 0);
  EXPECT_EQ(screen_attr(), 0x2A);
  EXPECT_EQ(screen_wherex(), 12);
  EXPECT_EQ(screen_wherey(), 14);
  EXPECT_EQ(dev.cursor_shapes.back().start, 6);
  ASSERT_EQ(bar_close(&demo.bar), 0);
  EXPECT_EQ(picture(), before);
  EXPECT_TRUE(dev.beeps.empty());
}

}  // namespace
}  // namespace textui
