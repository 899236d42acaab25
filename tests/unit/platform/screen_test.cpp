// Console output at the cursor, windows, clearing and rectangle copies, read back as pictures.
#include <gtest/gtest.h>
#include <textui/platform/platform.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "testing.h"

namespace textui {
namespace {

using Rows = std::vector<std::string>;

// Text to write to an empty 6x3 screen, and the picture and cursor it must leave. The cursor
// counts from 1, and the text is a std::string so that it can hold a zero byte.
struct WriteCase {
  const char* what;
  std::string text;
  Rows expected;  // the 6x3 screen
  int cursor_x, cursor_y;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class WriteAtCursor : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteAtCursor, CellsAndCursor) {
  const WriteCase& c = GetParam();
  testing_reset_program_state({.width = 6, .height = 3});
  // The length is passed along with the pointer, so a zero byte is written as a cell and does not
  // end the text.
  screen_write(c.text.data(), c.text.size());
  EXPECT_EQ(screen_text_rows(), c.expected) << c.what;
  EXPECT_EQ(screen_wherex(), c.cursor_x) << c.what;
  EXPECT_EQ(screen_wherey(), c.cursor_y) << c.what;
}

// Wrapping happens with the write to the last column, not with the byte after it: six characters
// leave the cursor at column 1 of row 2, and eighteen scroll at once. In "a\n\nb\nc" the b lands
// at column 2 of row 3, the last LF scrolls it up to row 2, and c follows at column 3.
INSTANTIATE_TEST_SUITE_P(
    Screen, WriteAtCursor,
    ::testing::Values(
        WriteCase{"CR goes to column 1", "abc\rX", {"Xbc   ", "      ", "      "}, 2, 1},
        WriteCase{
            "LF goes one row down, same column", "ab\ncd", {"ab    ", "  cd  ", "      "}, 5, 2},
        WriteCase{"BS stays at column 1", "\b\bX", {"X     ", "      ", "      "}, 2, 1},
        WriteCase{"BS goes one column left", "ab\bX", {"aX    ", "      ", "      "}, 3, 1},
        WriteCase{"writing the last column moves to the next row at once",
                  "abcdef",
                  {"abcdef", "      ", "      "},
                  1,
                  2},
        WriteCase{
            "the next byte lands on the next row", "abcdefg", {"abcdef", "g     ", "      "}, 2, 2},
        WriteCase{"writing the bottom-right cell scrolls",
                  "abcdefghijklmnopqr",
                  {"ghijkl", "mnopqr", "      "},
                  1,
                  3},
        WriteCase{
            "LF on the bottom row scrolls", "a\n\nb\nc", {"      ", " b    ", "  c   "}, 4, 3},
        WriteCase{"control bytes other than CR LF BS BEL are glyphs",
                  std::string("\x01\x1b\x00\x7f", 4),
                  {"☺← ⌂  ", "      ", "      "},
                  5,
                  1}),
    CaseNamesFromPrint());

TEST(Screen, BellSoundsTheErrorToneAndLeavesCellsAndCursor) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 6, .height = 3});
  // BEL is consumed as a sound, 1000 Hz for 50 ms, and takes no cell, so the cursor stays at
  // column 3 behind "ab".
  screen_puts("ab\a");
  ASSERT_EQ(dev.beeps.size(), 1u);
  EXPECT_EQ(dev.beeps[0].hz, 1000u);
  EXPECT_EQ(dev.beeps[0].ms, 50u);
  EXPECT_EQ(screen_text_rows(), (Rows{"ab    ", "      ", "      "}));
  EXPECT_EQ(screen_wherex(), 3);
}

// An 8x5 screen of dots with a 3x3 window at columns 3-5, rows 2-4.
class ScreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_reset_program_state(
        {.width = 8,
         .height = 5,
         .screen = {"........", "........", "........", "........", "........"}});
    // The dots keep attribute 07 while later writes use 1E, so the attribute rows show which cells
    // an operation touched.
    screen_set_window(3, 2, 5, 4);
    screen_set_attr(0x1E);
  }
};

TEST_F(ScreenWindow, WrapsAndScrollsInsideTheWindowOnly) {
  // Nine characters fill the 3x3 window, and writing the "i" in its last cell scrolls "abc" out.
  // The "j" starts the new bottom row, whose other cells are blank in the current attribute 1E,
  // and the cursor ends at column 2 of row 3 within the window.
  screen_puts("abcdefghij");
  EXPECT_EQ(screen_text_rows(), (Rows{"........", "..def...", "..ghi...", "..j  ...", "........"}));
  EXPECT_EQ(screen_attr_rows(), (Rows{"0707070707070707", "07071E1E1E070707", "07071E1E1E070707",
                                      "07071E1E1E070707", "0707070707070707"}));
  EXPECT_EQ(screen_wherex(), 2);
  EXPECT_EQ(screen_wherey(), 3);
}

TEST_F(ScreenWindow, ClearBlanksTheWindowInTheAttributeAndHomesTheCursor) {
  // Moves the cursor away from the corner first, so that homing it can be seen.
  screen_gotoxy(3, 3);
  screen_clear_window();
  EXPECT_EQ(screen_text_rows(), (Rows{"........", "..   ...", "..   ...", "..   ...", "........"}));
  // Starts at column 2 and takes five columns, one more than the window on either side; a height
  // of 0 takes all rows.
  EXPECT_EQ(screen_attr_rows(2, 1, 5, 0),
            (Rows{"0707070707", "071E1E1E07", "071E1E1E07", "071E1E1E07", "0707070707"}));
  EXPECT_EQ(screen_wherex(), 1);
  EXPECT_EQ(screen_wherey(), 1);
}

TEST_F(ScreenWindow, CursorAndWindowRefuseWhatIsOutside) {
  screen_gotoxy(2, 2);
  // Positions are relative to the window, which is three columns wide, so column 4 is refused
  // although the screen has it. A refused move leaves the cursor where it was and does not clamp
  // it.
  screen_gotoxy(4, 1);  // beyond the window's width
  screen_gotoxy(0, 1);
  EXPECT_EQ(screen_wherex(), 2);
  EXPECT_EQ(screen_wherey(), 2);
  screen_set_window(6, 1, 9, 2);  // off the screen
  screen_set_window(5, 1, 4, 2);  // inverted
  const ScreenState st = screen_state();
  EXPECT_EQ(st.win_left, 3);
  EXPECT_EQ(st.win_top, 2);
  EXPECT_EQ(st.win_right, 5);
  EXPECT_EQ(st.win_bottom, 4);
  EXPECT_EQ(st.attr, 0x1E);
  EXPECT_EQ(st.screen_width, 8);
  EXPECT_EQ(st.screen_height, 5);
}

TEST_F(ScreenWindow, RectangleCopyRoundTrip) {
  // Both corners belong to the rectangle: columns 2 to 5 and rows 2 to 3 make 4 * 2 cells.
  std::vector<Cell> saved(4 * 2);
  ASSERT_TRUE(screen_get_rect(2, 2, 5, 3, saved.data()));
  const Rows before_text = screen_text_rows();
  const Rows before_attr = screen_attr_rows();
  // Nine characters fill the window and scroll it, which destroys part of the saved area; the
  // check below makes sure the restore has something to undo.
  screen_puts("xyzxyzxyz");
  ASSERT_NE(screen_text_rows(), before_text);
  // Widens the window to the whole screen so that the clear also wipes the cells outside the old
  // window, in attribute 1E. The restored rows must therefore bring back their 07 attributes as
  // well as their dots.
  screen_set_window(1, 1, 8, 5);
  screen_clear_window();
  // Put back by absolute position: rows 2-3 return; the rest stays cleared.
  ASSERT_TRUE(screen_put_rect(2, 2, 5, 3, saved.data()));
  EXPECT_EQ(screen_text_rows(2, 2, 4, 2), (Rows{"....", "...."}));
  EXPECT_EQ(screen_attr_rows(2, 2, 4, 2), (Rows{"07070707", "07070707"}));
  EXPECT_EQ(screen_text_rows(1, 1, 0, 1), (Rows{"        "}));
}

TEST_F(ScreenWindow, RectangleCopyRefusesOffScreenAndInverted) {
  // The fill pattern reveals any write by a refused read, and the same buffer would leave visible
  // marks on the screen if a refused write went ahead.
  std::vector<Cell> buf(64, Cell{'#', 0x99});
  const std::vector<Cell> untouched = buf;
  struct R {
    int l, t, r, b;
  };
  // Each rectangle breaks one rule on the 8x5 screen: left 0, top 0, right edge 9, bottom edge 6,
  // columns inverted, rows inverted.
  for (const R r :
       {R{0, 1, 2, 2}, R{1, 0, 2, 2}, R{7, 1, 9, 2}, R{1, 4, 2, 6}, R{3, 1, 2, 2}, R{1, 3, 2, 2}}) {
    EXPECT_FALSE(screen_get_rect(r.l, r.t, r.r, r.b, buf.data())) << r.l << "," << r.t;
    EXPECT_FALSE(screen_put_rect(r.l, r.t, r.r, r.b, buf.data())) << r.l << "," << r.t;
  }
  // Compares the raw memory at two bytes per cell, character and attribute.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.data()), buf.size() * 2),
            std::string(reinterpret_cast<const char*>(untouched.data()), untouched.size() * 2));
  EXPECT_EQ(screen_text_rows(1, 1, 0, 1), (Rows{"........"}));
}

TEST(Screen, PrintfHasNoLengthLimit) {
  testing_reset_program_state({.width = 10, .height = 2});
  const std::string longtext(5007, 'x');
  // The result counts all characters: 5007 + 1 + 2 = 5010. That fills 501 rows of ten exactly, so
  // the last character scrolls once more and leaves the bottom row blank under the final ten
  // characters.
  EXPECT_EQ(screen_printf("%s|%d", longtext.c_str(), 42), 5010);
  EXPECT_EQ(screen_text_rows(), (Rows{"xxxxxxx|42", "          "}));
}

TEST(Screen, SizeIsClampedToTheLimits) {
  // Both sizes are beyond the limits; the device has to report the clamped width too, so that it
  // agrees with the screen.
  testing_reset_program_state({.width = 200, .height = 300});
  EXPECT_EQ(screen_width(), SCREEN_MAX_COLUMNS);
  EXPECT_EQ(screen_height(), SCREEN_MAX_ROWS);
  EXPECT_EQ(platform_device().width(), SCREEN_MAX_COLUMNS);
  screen_gotoxy(SCREEN_MAX_COLUMNS, SCREEN_MAX_ROWS);
  screen_putch('z');  // bottom-right cell: scrolls the whole screen
  // The scroll has moved the "z" up by one row. Reading a cell beyond the last column gives
  // character 0.
  EXPECT_EQ(screen_cell(SCREEN_MAX_COLUMNS, SCREEN_MAX_ROWS - 1).ch, 'z');
  EXPECT_EQ(screen_cell(SCREEN_MAX_COLUMNS + 1, 1).ch, 0);
}

TEST(Screen, DamageIsTrackedPerRow) {
  testing_reset_program_state({.width = 6, .height = 3});
  // Presenting first clears the damage of the setup, so the flags checked below come from the
  // single character on row 2.
  platform_present();
  EXPECT_FALSE(screen_any_damage());
  screen_gotoxy(1, 2);
  screen_putch('a');
  EXPECT_FALSE(screen_row_damaged(1));
  EXPECT_TRUE(screen_row_damaged(2));
  EXPECT_FALSE(screen_row_damaged(3));
  platform_present();
  EXPECT_FALSE(screen_row_damaged(2));
}

}  // namespace
}  // namespace textui
