// Message box: geometry, line limits, refusals, waiting, input line, restore, free.
#include <gtest/gtest.h>
#include <textui/menus.h>
#include <textui/platform/code_page.h>

#include <cstring>
#include <string>
#include <vector>

#include "menus_test_support.h"

namespace textui {
namespace {

// The demonstration's popup-menu help box, for item 3.
void help_box(MessageBox* box) {
  // A failed ASSERT here leaves this helper only, and the calling test goes on. The longer line
  // has 32 characters, so the box is 32 + 4 = 36 columns wide, and its two lines make it 2 + 2 = 4
  // rows high.
  ASSERT_EQ(msgbox_init(box, "Help", kHelpTitle, kHelpFrame, kHelpText, FRAME_SINGLE), 0);
  ASSERT_EQ(msgbox_printf(box, "Sorry, no help defined currently"), 0);
  ASSERT_EQ(msgbox_printf(box, "for option %d.", 3), 0);
}

TEST(MessageBoxShow, HelpExampleGeometry) {
  auto& dev = start();
  const Picture before = picture();
  MessageBox box;
  help_box(&box);
  EXPECT_EQ(box.width, 36);
  EXPECT_EQ(box.height, 4);
  dev.snap_region(25, 20, 36, 4);
  // One group of input answers one wait, and each wait gives one picture, so a single Enter means
  // a single snapshot.
  dev.script({{hkey(KC_ENTER)}});
  ASSERT_EQ(msgbox_show(&box, 25, 20), 0);
  // Columns 25 to 60, rows 20 to 23: title at 41-44, brackets at 39 and 46, lines from 27.
  const Picture expected{{
                             "┌" + rep("─", 13) + "┤ Help ├" + rep("─", 13) + "┐",
                             "│ Sorry, no help defined currently │",
                             "│ for option 3.                    │",
                             "└" + rep("─", 34) + "┘",
                         },
                         {
                             rep("79", 16) + rep("71", 4) + rep("79", 16),
                             "79" + rep("71", 34) + "79",
                             "79" + rep("71", 34) + "79",
                             rep("79", 36),
                         }};
  ASSERT_EQ(dev.snapshots.size(), 1u);
  EXPECT_EQ(dev.snapshots[0], expected);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(msgbox_free(&box), 0);
}

TEST(MessageBoxShow, ABoxWiderThan81ColumnsKeepsItsBorder) {
  HeadlessConfig cfg;
  cfg.width = 132;
  auto& dev = start(cfg);
  MessageBox box;
  ASSERT_EQ(msgbox_init(&box, "", kHelpTitle, kHelpFrame, kHelpText, FRAME_SINGLE), 0);
  // On 80 columns a line may have 76 characters, so 100 need the wider screen, where the limit is
  // 128. The box ends in column 20 + 104 - 1 = 123.
  const std::string line(100, 'x');
  ASSERT_EQ(msgbox_printf(&box, "%s", line.c_str()), 0);
  EXPECT_EQ(box.width, 104);
  dev.snap_region(20, 5, 104, 3);
  dev.script({{hkey(KC_ENTER)}});
  ASSERT_EQ(msgbox_show(&box, 20, 5), 0);
  ASSERT_EQ(dev.snapshots.size(), 1u);
  EXPECT_EQ(dev.snapshots[0].text,
            (std::vector<std::string>{"┌" + rep("─", 102) + "┐", "│ " + line + " │",
                                      "└" + rep("─", 102) + "┘"}));
  EXPECT_EQ(msgbox_free(&box), 0);
}

// The title has 19 characters and needs a blank and a bracket on both sides, 19 + 4 = 23 columns.
// That is the whole width of the box, so the brackets stand where the corners would be and no
// frame line is left in the top row.
TEST(MessageBoxShow, TitleWiderThanEveryLineTakesTheCorners) {
  auto& dev = start();
  MessageBox box;
  ASSERT_EQ(
      msgbox_init(&box, "A much longer title", kHelpTitle, kHelpFrame, kHelpText, FRAME_DOUBLE), 0);
  ASSERT_EQ(msgbox_printf(&box, "ab"), 0);
  EXPECT_EQ(box.width, 23);
  dev.snap_region(3, 4, 23, 3);
  dev.script({{hkey(KC_ESC)}});
  ASSERT_EQ(msgbox_show(&box, 3, 4), 0);
  ASSERT_EQ(dev.snapshots.size(), 1u);
  EXPECT_EQ(dev.snapshots[0].text,
            (std::vector<std::string>{"╡ A much longer title ╞", "║ ab" + rep(" ", 18) + "║",
                                      "╚" + rep("═", 21) + "╝"}));
  msgbox_free(&box);
}

// Two records get the same byte pattern and only one goes to msgbox_init; after a refusal they
// must still be equal byte for byte. Styles 1 to 3 are accepted, while 0, 4 and 255 are refused,
// as is a null title with a good style.
TEST(MessageBoxInit, BadStyleOrNullTitleWritesNothing) {
  struct Case {
    const char* title;
    std::uint8_t style;
    std::int16_t result;
  };
  const Case cases[] = {{"T", 0, 1}, {"T", 4, 1}, {"T", 255, 1}, {nullptr, 1, 1},
                        {"T", 1, 0}, {"T", 2, 0}, {"T", 3, 0},   {"", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    start();
    MessageBox box, untouched;
    std::memset(&box, 0x5A, sizeof box);
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(msgbox_init(&box, c.title, 0x11, 0x22, 0x33, c.style), c.result);
    if (c.result == 1) {
      EXPECT_EQ(std::memcmp(&box, &untouched, sizeof box), 0);
      // A refused record still holds the 0x5A pattern in its pointers, so it must not reach
      // msgbox_free.
      continue;
    }
    EXPECT_EQ(box.active, 1);
    EXPECT_EQ(box.saved, nullptr);
    EXPECT_EQ(box.width, static_cast<std::int16_t>(std::strlen(c.title) + 4));
    EXPECT_EQ(box.height, 2);
    // The input line takes its colour from the frame (0x22), not from the text (0x33).
    EXPECT_EQ(box.input_attr, 0x22);
    EXPECT_EQ(box.input_on, 0);
    EXPECT_EQ(box.input_buf, nullptr);
    EXPECT_EQ(box.line_count, 0);
    for (char* line : box.lines) EXPECT_EQ(line, nullptr);
    msgbox_free(&box);
  }
}

// UTF-8 given as a box's text is said once on stderr (when the terminal is given back),
// naming the function the program called; the box shows it as the page's bytes all the same.
TEST(MessageBoxPrintf, Utf8TextIsSaidOnceNamingTheFunction) {
  start();
  MessageBox box;
  ASSERT_EQ(msgbox_init(&box, "Hello", 0x1E, 0x1F, 0x1F, FRAME_SINGLE), 0);
  EXPECT_EQ(msgbox_printf(&box, "%s", "Müller, Łódź"), 0);
  ::testing::internal::CaptureStderr();
  // The note is held back until this flush, so capturing can begin after msgbox_printf has run.
  code_page_note_flush();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("textui: msgbox_printf was given UTF-8 text", 0), 0u) << said;
  EXPECT_NE(said.find("to_page()"), std::string::npos) << said;
  msgbox_free(&box);
}

// Both limits come from the 80 x 25 screen less the frame. A line may have 80 - 4 = 76 characters,
// so 77 are refused and the width stays at the 1 + 4 = 5 of the title. A box may have 25 - 2 = 23
// lines, so the 24th is refused.
TEST(MessageBoxPrintf, LineLimits) {
  start();
  MessageBox box;
  ASSERT_EQ(msgbox_init(&box, "T", 0x11, 0x22, 0x33, FRAME_SINGLE), 0);
  EXPECT_EQ(msgbox_printf(&box, "%s", std::string(77, 'x').c_str()), 1);
  EXPECT_EQ(box.line_count, 0);
  EXPECT_EQ(box.width, 5);
  EXPECT_EQ(msgbox_printf(&box, "%s", std::string(76, 'x').c_str()), 0);
  EXPECT_EQ(box.width, 80);
  for (int i = 2; i <= 23; ++i) EXPECT_EQ(msgbox_printf(&box, "line %d", i), 0) << i;
  EXPECT_EQ(msgbox_printf(&box, "line 24"), 1);
  EXPECT_EQ(box.line_count, 23);
  EXPECT_EQ(box.height, 25);
  EXPECT_EQ(box.lines[22], std::string("line 23"));
  msgbox_free(&box);
}

// Control bytes below 0x20 are dropped; 0x7F and above are kept. Two limits apply on 132 columns:
// 129 bytes as formatted, and 128 after the dropping. So 124 x's with 5 tabs (129) pass and store
// 124, 125 with 5 tabs (130) are refused although only 125 would be left, and 129 x's pass the
// first limit but fail the second.
TEST(MessageBoxPrintf, ControlCharactersAndTheFormattedLength) {
  struct Case {
    std::string text;
    int result;
    std::string stored;
  };
  const std::string tabs(5, '\t');
  const Case cases[] = {
      {"a\tb\r\n", 0, "ab"},
      {"\x01x\x1f", 0, "x"},
      {"\x7f\x80\xff", 0, "\x7f\x80\xff"},
      {"", 0, ""},
      // On 132 columns lines of up to 128 fit; what counts first is the formatted 129.
      {std::string(124, 'x') + tabs, 0, std::string(124, 'x')},
      {std::string(125, 'x') + tabs, 1, ""},
      {std::string(128, 'x'), 0, std::string(128, 'x')},
      {std::string(129, 'x'), 1, ""},
      {std::string(4000, 'x'), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    HeadlessConfig cfg;
    cfg.width = 132;
    start(cfg);
    MessageBox box;
    ASSERT_EQ(msgbox_init(&box, "Title", 0x11, 0x22, 0x33, FRAME_SINGLE), 0);
    EXPECT_EQ(msgbox_printf(&box, "%s", c.text.c_str()), c.result);
    EXPECT_EQ(box.line_count, 1 - c.result);
    if (c.result == 0) {
      EXPECT_EQ(box.lines[0], c.stored);
      const int width = static_cast<int>(c.stored.size()) + 4;
      // The title alone needs 5 + 4 = 9 columns, so "ab" with 2 + 4 = 6 does not narrow the box,
      // while 124 characters widen it to 128.
      EXPECT_EQ(box.width, width > 9 ? width : 9);
    } else {
      EXPECT_EQ(box.width, 9);
      EXPECT_EQ(box.height, 2);
    }
    msgbox_free(&box);
  }
}

// Positions count from 1, and the last column used is x + 36 - 1: 45 gives 80 and fits, 46 gives
// 81 and is refused. In the same way a box at row 22 ends on row 25, and one at row 23 would end
// on row 26.
TEST(MessageBoxShow, RefusalsTouchNothing) {
  struct Case {
    const char* name;
    int lines;
    std::int16_t x, y;
    bool input_without_buffer;
    std::int16_t result;
  };
  // The help box is 36 x 4 on 80 x 25.
  const Case cases[] = {
      {"no line", 0, 1, 1, false, 1},
      {"one column past the right edge", 2, 46, 1, false, 1},
      {"ends in the last column", 2, 45, 1, false, 0},
      {"one row past the bottom", 2, 1, 23, false, 1},
      {"ends on the last row", 2, 1, 22, false, 0},
      {"column 0", 2, 0, 1, false, 1},
      {"row 0", 2, 1, 0, false, 1},
      {"input line without a buffer", 2, 1, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& dev = start();
    const Picture before = picture();
    MessageBox box;
    ASSERT_EQ(msgbox_init(&box, "Help", kHelpTitle, kHelpFrame, kHelpText, FRAME_SINGLE), 0);
    if (c.lines) help_box(&box);
    // This has to follow help_box, because msgbox_init sets input_on back to 0.
    box.input_on = c.input_without_buffer ? 1 : 0;
    dev.script({{hkey(KC_ENTER)}});
    EXPECT_EQ(msgbox_show(&box, c.x, c.y), c.result);
    EXPECT_EQ(picture(), before);
    // A refused box leaves the Enter unread, so its group is still waiting; a shown box uses it
    // up.
    EXPECT_EQ(dev.groups_left(), c.result == 1 ? 1u : 0u);
    if (c.result == 1) {
      EXPECT_EQ(box.saved, nullptr);
      EXPECT_TRUE(dev.cursor_shapes.empty());
    }
    msgbox_free(&box);
  }
}

TEST(MessageBoxShow, OnlyEnterEscAndClicksClose) {
  // Clicks count cells from 0, so these two hit opposite corners of the screen. Both are outside
  // the box: a click need not land on it to close it.
  const std::vector<HeadlessEvent> closers = {hkey(KC_ENTER), hkey(KC_ESC), hkey(KC_KP_ENTER),
                                              hclick(MOUSE_BUTTON_LEFT, 0, 0),
                                              hclick(MOUSE_BUTTON_RIGHT, 79, 24)};
  for (const HeadlessEvent& closer : closers) {
    SCOPED_TRACE(closer.kind == HeadlessEvent::Kind::key
                     ? key_name(closer.key)
                     : "click " + std::to_string(closer.button));
    auto& dev = start();
    MessageBox box;
    help_box(&box);
    // The first group holds only keys that the box must ignore. If one of them closed it, the
    // second group would be left over and there would be one snapshot, not two.
    dev.script({{hkey("a"), hkey("Up"), hkey("Left"), hkey("F1"), hkey("PgDn"), hkey(KC_CTRL_C),
                 hkey("Space")},
                {closer}});
    EXPECT_EQ(msgbox_show(&box, 25, 20), 0);
    EXPECT_EQ(dev.groups_left(), 0u);
    EXPECT_EQ(dev.snapshots.size(), 2u);
    msgbox_free(&box);
  }
}

TEST(MessageBoxShow, KeyTypedBeforeTheWaitIsDiscarded) {
  auto& dev = start();
  MessageBox box;
  help_box(&box);
  // These keys are queued before msgbox_show is called. If it took one of them as its answer, the
  // box would close at once and the scripted Esc would be left over.
  dev.inject({hkey(KC_ENTER), hkey(KC_ESC)});
  dev.script({{hkey(KC_ESC)}});
  EXPECT_EQ(msgbox_show(&box, 25, 20), 0);
  EXPECT_EQ(dev.groups_left(), 0u);
  msgbox_free(&box);
}

TEST(MessageBoxShow, ConsoleStateAndScreenComeBack) {
  auto& dev = start();
  screen_set_attr(0x2A);
  screen_gotoxy(33, 7);
  const Picture before = picture();
  const ScreenState st = screen_state();
  MessageBox box;
  help_box(&box);
  dev.script({{hkey(KC_ENTER)}});
  ASSERT_EQ(msgbox_show(&box, 25, 20), 0);
  EXPECT_EQ(picture(), before);
  const ScreenState after = screen_state();
  EXPECT_EQ(after.win_left, st.win_left);
  EXPECT_EQ(after.win_top, st.win_top);
  EXPECT_EQ(after.win_right, st.win_right);
  EXPECT_EQ(after.win_bottom, st.win_bottom);
  EXPECT_EQ(after.attr, 0x2A);
  EXPECT_EQ(after.cursor_x, 33);
  EXPECT_EQ(after.cursor_y, 7);
  ASSERT_EQ(dev.cursor_shapes.size(), 2u);
  EXPECT_EQ(dev.cursor_shapes[0].start, 0x20);
  EXPECT_EQ(dev.cursor_shapes[1].start, 6);
  EXPECT_EQ(dev.cursor_shapes[1].end, 7);
  msgbox_free(&box);
}

TEST(MessageBoxShow, InputLine) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "Enter");
    auto& dev = start();
    const Picture before = picture();
    MessageBox box;
    help_box(&box);
    EditBuffer buf{};
    buf.max_length = 10;
    box.input_on = 1;
    // The column counts from 0 inside the frame and the row from 1, so the field starts at column
    // 25 + 1 + 2 = 28 and row 20 + 2 = 22.
    box.input_col = 2;
    box.input_row = 2;
    box.input_buf = &buf;
    dev.snap_region(28, 22, 2, 1);  // interior column 3 of row 2: the field's start
    // One key in each group makes the box wait three times, so the third snapshot shows both
    // letters before Enter or Esc ends the input.
    dev.script({{hkey("a")}, {hkey("b")}, {hkey(escape ? KC_ESC : KC_ENTER)}});
    ASSERT_EQ(msgbox_show(&box, 25, 20), 0);
    if (escape) {
      EXPECT_EQ(buf.result_length, EDIT_ESCAPED);
    } else {
      EXPECT_EQ(buf.result_length, 2);
      EXPECT_STREQ(buf.text, "ab");
    }
    ASSERT_EQ(dev.snapshots.size(), 3u);
    EXPECT_EQ(dev.snapshots[2].text[0], "ab");
    EXPECT_EQ(dev.snapshots[2].attrs[0], "7979");  // input_attr is frame_attr by default
    EXPECT_EQ(picture(), before);
    msgbox_free(&box);
  }
}

// The first show covers 36 x 4 = 144 cells, and the two new lines make the box 64 x 6 = 384 cells.
// The second show must save at the new size, or the screen would not come back whole.
TEST(MessageBoxShow, LinesAddedAfterAShowResizeTheSavedCells) {
  auto& dev = start();
  const Picture before = picture();
  MessageBox box;
  help_box(&box);
  dev.script({{hkey(KC_ENTER)}, {hkey(KC_ENTER)}});
  ASSERT_EQ(msgbox_show(&box, 1, 1), 0);
  ASSERT_EQ(msgbox_printf(&box, "%s", std::string(60, 'w').c_str()), 0);
  ASSERT_EQ(msgbox_printf(&box, "one more"), 0);
  EXPECT_EQ(box.width, 64);
  EXPECT_EQ(box.height, 6);
  dev.snap_region(1, 1, 64, 6);
  ASSERT_EQ(msgbox_show(&box, 1, 1), 0);
  EXPECT_EQ(dev.snapshots.back().text[3], "│ " + std::string(60, 'w') + " │");
  EXPECT_EQ(picture(), before);
  msgbox_free(&box);
}

TEST(MessageBoxFree, ThenPrintfAndShowRefuse) {
  auto& dev = start();
  const Picture before = picture();
  MessageBox box;
  help_box(&box);
  dev.script({{hkey(KC_ENTER)}});
  ASSERT_EQ(msgbox_show(&box, 25, 20), 0);
  EXPECT_EQ(msgbox_free(&box), 0);
  EXPECT_EQ(box.active, 0);
  EXPECT_EQ(box.line_count, 0);
  EXPECT_EQ(box.saved, nullptr);
  EXPECT_EQ(box.lines[0], nullptr);
  EXPECT_EQ(msgbox_printf(&box, "again"), 1);
  EXPECT_EQ(box.line_count, 0);
  // An Enter is on offer, but a freed box must refuse before it waits, so the group stays unread.
  dev.script({{hkey(KC_ENTER)}});
  EXPECT_EQ(msgbox_show(&box, 25, 20), 1);
  EXPECT_EQ(dev.groups_left(), 1u);
  EXPECT_EQ(picture(), before);
  // The record can be filled again.
  help_box(&box);
  msgbox_free(&box);
}

}  // namespace
}  // namespace textui
