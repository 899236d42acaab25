/*
 * Checks where confirm_box puts its box, which cells it covers, which events answer it and what it
 * leaves behind. A test starts a fresh headless screen, scripts the events, calls the box and
 * compares the outcome with pictures, often one made by box(). The box is gone once the call
 * returns, so its look is caught while it waits, through the device's snapshot rectangle or an
 * on_wait callback; both have to be set before the call.
 */
#include <string>
#include <vector>

#include "windows_test_support.h"

namespace textui {
namespace {

const std::uint8_t kFrame = make_attr(4, 15);
const std::uint8_t kText = make_attr(0, 15);
const char* const kQuit = "Are you sure you want to quit?";

// The box as it shows: double frame, a blank on each side of the prompt.
Picture box(const std::string& prompt) {
  // size() counts bytes, which equal cells for plain ASCII prompts. The box is n + 4 columns wide:
  // two for the frame and two for the blanks.
  const int n = static_cast<int>(prompt.size());
  return Picture{
      {"╔" + rep("═", n + 2) + "╗", "║ " + prompt + " ║", "╚" + rep("═", n + 2) + "╝"},
      {hex(kFrame, n + 4), hex(kFrame) + hex(kText, n + 2) + hex(kFrame), hex(kFrame, n + 4)}};
}

// The prompt kQuit has 30 characters, so its box is 34 wide: from column 46 it ends on 79, from 47
// it would reach 80 and leave no free column. Three rows from 23 end on row 25, the last one. A
// box that does not fit is replaced by a short question at 1,1.
TEST(ConfirmBox, StandsWhereAskedOnlyWithAFreeColumnToItsRight) {
  const std::string long_prompt(300, 'p');
  struct Case {
    const char* name;
    int x, y;
    const char* prompt;
    int shown_x, shown_y;
    std::string shown;
  } cases[] = {
      {"at 20,20", 20, 20, kQuit, 20, 20, kQuit},
      {"at column 46 it ends on column 79", 46, 20, kQuit, 46, 20, kQuit},
      {"at column 47 it falls back", 47, 20, kQuit, 1, 1, "Confirm (Y,N)?"},
      {"left of the screen", 0, 20, kQuit, 1, 1, "Confirm (Y,N)?"},
      {"above the screen", 20, 0, kQuit, 1, 1, "Confirm (Y,N)?"},
      {"running below the screen", 20, 24, kQuit, 1, 1, "Confirm (Y,N)?"},
      {"on the last three rows", 20, 23, kQuit, 20, 23, kQuit},
      {"a prompt past the buffer", 1, 5, long_prompt.c_str(), 1, 1, "Confirm (Y,N)?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotDevice& dev = start();
    const Picture before = picture();
    const int width = static_cast<int>(c.shown.size()) + 4;
    // The snapshot rectangle is laid where the box is expected, so a box drawn elsewhere gives a
    // different picture.
    dev.snap_x = c.shown_x;
    dev.snap_y = c.shown_y;
    dev.snap_w = width;
    dev.snap_h = 3;
    dev.script({{hkey("y")}});
    EXPECT_EQ(confirm_box(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), kFrame,
                          kText, "%s", c.prompt),
              1);
    ASSERT_EQ(dev.snapshots.size(), 1u);
    EXPECT_EQ(dev.snapshots[0], box(c.shown));
    EXPECT_EQ(picture(), before);
  }
}

TEST(ConfirmBox, CoversOnlyItsOwnCells) {
  SnapshotDevice& dev = start();
  // Everything but columns 20 to 53 of rows 20 to 22, and those cells.
  const auto strips = [] {
    // A width or height of 0 means up to the screen's edge. The right strip starts at 54 because
    // 34 columns from 20 end on 53.
    return std::vector<Picture>{picture(1, 1, 0, 19), picture(1, 23, 0, 0), picture(1, 20, 19, 3),
                                picture(54, 20, 0, 3)};
  };
  const std::vector<Picture> before = strips();
  std::vector<Picture> during;
  Picture shown;
  dev.on_wait = [&] {
    during = strips();
    shown = picture(20, 20, 34, 3);
  };
  dev.script({{hkey("n")}});
  EXPECT_EQ(confirm_box(20, 20, kFrame, kText, "%s", kQuit), 0);
  EXPECT_EQ(during, before);
  EXPECT_EQ(shown, box(kQuit));
}

TEST(ConfirmBox, ControlCharactersAreDropped) {
  SnapshotDevice& dev = start();
  dev.snap_x = 10;
  dev.snap_y = 5;
  dev.snap_w = 13;
  dev.snap_h = 3;
  dev.script({{hkey("Y")}});
  // Characters are dropped after formatting: the one that comes in through %c goes just like the
  // line feed and the tab. Nine characters remain, and 9 + 4 gives the snapshot width of 13.
  confirm_box(10, 5, kFrame, kText, "two\nwords\t%c!", 0x1B);
  ASSERT_EQ(dev.snapshots.size(), 1u);
  EXPECT_EQ(dev.snapshots[0], box("twowords!"));
}

TEST(ConfirmBox, AnswersByLetterOrClickAndIgnoresEverythingElse) {
  const std::vector<HeadlessEvent> ignored = {
      hkey("Esc"), hkey("Enter"), hkey("Alt-Y"),  hkey("Alt-N"),   hkey("x"),
      hkey("F1"),  hkey("Space"), hkey("Ctrl-Y"), hkey("Grey-Up"), hkey("KP-Enter")};
  // Clicks answer wherever they fall; both positions used here lie outside the box.
  struct Case {
    HeadlessEvent answer;
    const char* name;
    std::int16_t result;
  } cases[] = {
      {hkey("y"), "y", 1},
      {hkey("Y"), "Y", 1},
      {hclick(MOUSE_BUTTON_LEFT, 70, 3), "left click", 1},
      {hkey("n"), "n", 0},
      {hkey("N"), "N", 0},
      {hclick(MOUSE_BUTTON_RIGHT, 0, 0), "right click", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotDevice& dev = start();
    const Picture before = picture();
    screen_gotoxy(7, 8);
    screen_set_attr(0x2C);
    const ConsoleState console = console_state();
    // Each ignored event forms its own group, so the box has to come back for more after every
    // one. That no group is left shows it read on to the answer.
    for (const HeadlessEvent& e : ignored) dev.script_group({e});
    dev.script_group({c.answer});
    EXPECT_EQ(confirm_box(20, 20, kFrame, kText, "%s", kQuit), c.result);
    EXPECT_EQ(dev.groups_left(), 0u);
    EXPECT_TRUE(dev.beeps.empty());
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(console_state(), console);
    // Guards the index below, which would wrap around with fewer than two shapes.
    ASSERT_GE(dev.cursor_shapes.size(), 2u);
    EXPECT_EQ(dev.cursor_shapes[dev.cursor_shapes.size() - 2].start, 0x20);  // hidden meanwhile
    EXPECT_EQ(dev.cursor_shapes.back().start, 6);
    EXPECT_EQ(dev.cursor_shapes.back().end, 7);
  }
}

TEST(ConfirmBox, TooSmallAScreenForEvenTheFallbackShowsNothingAndSaysNo) {
  // The fallback text has 14 characters and needs a box of 18 by 3, so each of these screens is
  // one short. The call must then return 0 without waiting for an event.
  for (const HeadlessConfig& cfg :
       {HeadlessConfig{.width = 17, .height = 25}, HeadlessConfig{.width = 80, .height = 2}}) {
    SCOPED_TRACE(testing::Message() << cfg.width << "x" << cfg.height);
    SnapshotDevice& dev = start(cfg);
    const Picture before = picture();
    EXPECT_EQ(confirm_box(1, 1, kFrame, kText, "%s", kQuit), 0);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(dev.waits, 0);
  }
}

}  // namespace
}  // namespace textui
