// Attributes, text into cells, frames and cursor shapes, read back from the headless screen.
#include <gtest/gtest.h>
#include <textui/console.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "pictures.h"
#include "testing.h"

namespace textui {
namespace {

using Rows = std::vector<std::string>;

// The foreground fills the low four bits and the background the three above them; higher bits of
// either argument are dropped instead of spilling over. Background 9 is binary 1001 and keeps 001,
// so 15 on 9 gives 0x1F, while 16 on 8 loses both values and gives 0x00. With -1 for both, all
// seven bits are set and the top bit still stays clear, giving 0x7F.
TEST(MakeAttr, KeepsFourForegroundAndThreeBackgroundBits) {
  struct Case {
    std::int16_t fg, bg;
    std::uint8_t attr;
  };
  for (const Case& c : {Case{15, 9, 0x1F}, Case{7, 0, 0x07}, Case{14, 1, 0x1E}, Case{-1, -1, 0x7F},
                        Case{16, 8, 0x00}}) {
    EXPECT_EQ(make_attr(c.fg, c.bg), c.attr) << "fg " << c.fg << " bg " << c.bg;
  }
}

// A 12x4 screen of dots in attribute 07, text written in attribute 1E.
struct PutCase {
  const char* what;
  // Counted from 1 at the top left; zero, negative and too large values are valid input here and
  // test the clipping.
  std::int16_t x, y;
  std::string text;
  // An attribute row has two hex digits per cell, so 12 cells take 24 characters.
  Rows text_rows, attr_rows;
};
// gtest finds this overload by the parameter's type and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const PutCase& c, std::ostream* os) { *os << c.what; }

// Only the TEST_P below uses this fixture. Its cases run in the suite ScreenPrimitives/PutText,
// apart from the plain TESTs further down whose suite is just PutText, so gtest does not see two
// fixtures mixed in one suite.
class PutText : public ::testing::TestWithParam<PutCase> {};

// Clipping works per character, not per string. Seven letters from column 9 would cover 9 to 15,
// so only abcd appears in 9 to 12. Six letters from column -2 put a, b and c on columns -2, -1 and
// 0, and d is the first one seen, on column 1. Carriage return, line feed and backspace each take
// one cell, so the five bytes of that case fill five cells.
TEST_P(PutText, WritesOneRowClippedToTheScreen) {
  const PutCase& c = GetParam();
  testing_reset_program_state(
      {.width = 12,
       .height = 4,
       .screen = {"............", "............", "............", "............"}});
  screen_set_attr(0x1E);
  // Parked at a known place so the checks at the end show that writing text neither uses nor moves
  // the cursor.
  screen_gotoxy(5, 3);
  put_text_at(c.x, c.y, c.text.c_str());
  EXPECT_EQ(text_picture(), join_rows(c.text_rows)) << c.what;
  EXPECT_EQ(attr_picture(), join_rows(c.attr_rows)) << c.what;
  EXPECT_EQ(screen_wherex(), 5) << c.what;
  EXPECT_EQ(screen_wherey(), 3) << c.what;
  EXPECT_EQ(screen_attr(), 0x1E) << c.what;
}

// Same as the starting screen: the expected picture for cases that must write nothing.
const Rows kDots = {"............", "............", "............", "............"};
const Rows kPlain = {"070707070707070707070707", "070707070707070707070707",
                     "070707070707070707070707", "070707070707070707070707"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScreenPrimitives, PutText,
    ::testing::Values(
        PutCase{"plain text at 3,2",
                3,
                2,
                "abc",
                {"............", "..abc.......", "............", "............"},
                {"070707070707070707070707", "07071E1E1E07070707070707",
                 "070707070707070707070707", "070707070707070707070707"}},
        PutCase{"empty text writes nothing", 3, 2, "", kDots, kPlain},
        PutCase{"control bytes are glyphs, not moves",
                1,
                1,
                "a\r\n\bb",
                {"a♪◙◘b.......", "............", "............", "............"},
                {"1E1E1E1E1E07070707070707", "070707070707070707070707",
                 "070707070707070707070707", "070707070707070707070707"}},
        PutCase{"clipped at the right edge",
                9,
                4,
                "abcdefg",
                {"............", "............", "............", "........abcd"},
                {"070707070707070707070707", "070707070707070707070707",
                 "070707070707070707070707", "07070707070707071E1E1E1E"}},
        PutCase{"a start left of the screen writes the on-screen part",
                -2,
                1,
                "abcdef",
                {"def.........", "............", "............", "............"},
                {"1E1E1E070707070707070707", "070707070707070707070707",
                 "070707070707070707070707", "070707070707070707070707"}},
        PutCase{"entirely left of the screen writes nothing", -5, 1, "abc", kDots, kPlain},
        PutCase{"a row above the screen writes nothing", 1, 0, "abc", kDots, kPlain},
        PutCase{"a row below the screen writes nothing", 1, 5, "abc", kDots, kPlain}),
    CaseNamesFromPrint());
// clang-format on

TEST(PutText, IsRelativeToTheWindowButNotClippedToIt) {
  testing_reset_program_state({.width = 20, .height = 6});
  // The window is five columns wide, 10 to 14. The eight letters start at its first column and run
  // on to column 17, because only the screen edge clips them.
  screen_set_window(10, 5, 14, 6);
  screen_set_attr(0x4F);
  put_text_at(1, 1, "abcdefgh");
  // Reads back row 5 alone, in screen coordinates: the nine blanks before the text are columns 1
  // to 9, outside the window.
  const Rows text = screen_text_rows(1, 5, 20, 1);
  EXPECT_EQ(text, Rows{"         abcdefgh   "});
  EXPECT_EQ(screen_attr_rows(1, 5, 20, 1), Rows{"0707070707070707074F4F4F4F4F4F4F4F070707"});
  EXPECT_EQ(screen_wherex(), 1);
  EXPECT_EQ(screen_wherey(), 1);
}

TEST(PutText, WritesAtMost132Characters) {
  // With the start 10 columns left of the screen, character 132 lands on column 122.
  testing_reset_program_state({.width = 132, .height = 1, .screen = {std::string(132, '.')}});
  const std::string text(150, 'x');
  // Character n lands on column n - 10. Without the limit, the 150 characters would reach past
  // column 132 and leave no dots at the right end.
  put_text_at(-9, 1, text.c_str());
  EXPECT_EQ(text_picture(), std::string(122, 'x') + std::string(10, '.') + "\n");
}

// draw_frame on a 12x6 screen of dots in attribute 07, cursor at 4,3 and attribute 07.
struct FrameCase {
  const char* what;
  // Both w and h must be at least 2 and w at most 132, otherwise nothing is drawn; x and y may lie
  // off the screen.
  std::int16_t x, y, w, h;
  std::uint8_t style;
  // Null and an empty string both mean no title and give an unbroken top line.
  const char* title;
  Rows text_rows, attr_rows;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

// Used by the TEST_P alone; the plain DrawFrame tests at the end have no fixture and form a suite
// of their own.
class DrawFrame : public ::testing::TestWithParam<FrameCase> {};

// Comparing the whole screen catches stray writes as well as missing ones: the dots inside the
// frame must keep both their character and attribute 07. A title is cut to width - 4, which leaves
// room for two brackets and two blanks. At width 10 that is six letters, so abcdefghij shows as
// abcdef and the brackets take the places of the corners.
TEST_P(DrawFrame, BorderAndTitleOnly) {
  const FrameCase& c = GetParam();
  testing_reset_program_state({.width = 12,
                               .height = 6,
                               .screen = {"............", "............", "............",
                                          "............", "............", "............"}});
  screen_gotoxy(4, 3);
  // 0x1F is for the border and 0x4E for the title. Only the letters of the title get 0x4E; the
  // brackets and the blanks beside them keep the border attribute.
  draw_frame(c.x, c.y, c.w, c.h, 0x1F, 0x4E, c.style, c.title);
  EXPECT_EQ(text_picture(), join_rows(c.text_rows)) << c.what;
  EXPECT_EQ(attr_picture(), join_rows(c.attr_rows)) << c.what;
  // Differs from both attributes passed in, so a frame that left its own attribute set would fail
  // here.
  EXPECT_EQ(screen_attr(), 0x07) << c.what;
  EXPECT_EQ(screen_wherex(), 4) << c.what;
  EXPECT_EQ(screen_wherey(), 3) << c.what;
}

// The untouched screen, expected when a width or height is out of range.
const Rows kFrameDots = {"............", "............", "............",
                         "............", "............", "............"};
const Rows kFramePlain = {"070707070707070707070707", "070707070707070707070707",
                          "070707070707070707070707", "070707070707070707070707",
                          "070707070707070707070707", "070707070707070707070707"};
// Attributes of a 10x4 frame at 2,2 without a title.
const Rows kBox10x4 = {"070707070707070707070707", "071F1F1F1F1F1F1F1F1F1F07",
                       "071F07070707070707071F07", "071F07070707070707071F07",
                       "071F1F1F1F1F1F1F1F1F1F07", "070707070707070707070707"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScreenPrimitives, DrawFrame,
    ::testing::Values(
        FrameCase{"single, no title, interior untouched",
                  2, 2, 10, 4, FRAME_SINGLE, nullptr,
                  {"............", ".┌────────┐.", ".│........│.", ".│........│.",
                   ".└────────┘.", "............"},
                  kBox10x4},
        FrameCase{"an empty title draws an unbroken top line",
                  2, 2, 10, 4, FRAME_DOUBLE, "",
                  {"............", ".╔════════╗.", ".║........║.", ".║........║.",
                   ".╚════════╝.", "............"},
                  kBox10x4},
        FrameCase{"title centred between brackets",
                  2, 2, 10, 4, FRAME_SINGLE, "ab",
                  {"............", ".┌─┤ ab ├─┐.", ".│........│.", ".│........│.",
                   ".└────────┘.", "............"},
                  {"070707070707070707070707", "071F1F1F1F4E4E1F1F1F1F07",
                   "071F07070707070707071F07", "071F07070707070707071F07",
                   "071F1F1F1F1F1F1F1F1F1F07", "070707070707070707070707"}},
        FrameCase{"a title of width - 4 replaces both corners",
                  2, 2, 10, 4, FRAME_DOUBLE, "abcdef",
                  {"............", ".╡ abcdef ╞.", ".║........║.", ".║........║.",
                   ".╚════════╝.", "............"},
                  {"070707070707070707070707", "071F1F4E4E4E4E4E4E1F1F07",
                   "071F07070707070707071F07", "071F07070707070707071F07",
                   "071F1F1F1F1F1F1F1F1F1F07", "070707070707070707070707"}},
        FrameCase{"a longer title is cut to width - 4",
                  2, 2, 10, 4, FRAME_DOUBLE, "abcdefghij",
                  {"............", ".╡ abcdef ╞.", ".║........║.", ".║........║.",
                   ".╚════════╝.", "............"},
                  {"070707070707070707070707", "071F1F4E4E4E4E4E4E1F1F07",
                   "071F07070707070707071F07", "071F07070707070707071F07",
                   "071F1F1F1F1F1F1F1F1F1F07", "070707070707070707070707"}},
        FrameCase{"style 0 draws blanks",
                  2, 2, 10, 4, 0, nullptr,
                  {"............", ".          .", ". ........ .", ". ........ .",
                   ".          .", "............"},
                  kBox10x4},
        FrameCase{"style 3 draws blanks, title brackets too",
                  2, 2, 10, 4, FRAME_BLANK, "ab",
                  {"............", ".    ab    .", ". ........ .", ". ........ .",
                   ".          .", "............"},
                  {"070707070707070707070707", "071F1F1F1F4E4E1F1F1F1F07",
                   "071F07070707070707071F07", "071F07070707070707071F07",
                   "071F1F1F1F1F1F1F1F1F1F07", "070707070707070707070707"}},
        FrameCase{"height 2 has no side rows",
                  2, 2, 4, 2, FRAME_SINGLE, nullptr,
                  {"............", ".┌──┐.......", ".└──┘.......", "............",
                   "............", "............"},
                  {"070707070707070707070707", "071F1F1F1F07070707070707",
                   "071F1F1F1F07070707070707", "070707070707070707070707",
                   "070707070707070707070707", "070707070707070707070707"}},
        FrameCase{"parts off the screen are clipped",
                  -1, 5, 5, 3, FRAME_SINGLE, nullptr,
                  {"............", "............", "............", "............",
                   "──┐.........", "..│........."},
                  {"070707070707070707070707", "070707070707070707070707",
                   "070707070707070707070707", "070707070707070707070707",
                   "1F1F1F070707070707070707", "07071F070707070707070707"}},
        FrameCase{"width 1 draws nothing", 2, 2, 1, 4, FRAME_SINGLE, nullptr, kFrameDots,
                  kFramePlain},
        FrameCase{"height 1 draws nothing", 2, 2, 4, 1, FRAME_SINGLE, nullptr, kFrameDots,
                  kFramePlain},
        FrameCase{"width 133 draws nothing", 1, 1, 133, 3, FRAME_SINGLE, nullptr, kFrameDots,
                  kFramePlain}),
    CaseNamesFromPrint());
// clang-format on

TEST(DrawFrame, HelpTitleBracketsAtFourteenAndTwentyOne) {
  testing_reset_program_state({.width = 40, .height = 4});
  // Neither the default 07 nor one of the frame's attributes, so the check below proves that the
  // caller's value survives.
  screen_set_attr(0x30);
  screen_gotoxy(7, 2);
  // The frame covers columns 3 to 38. Four letters, two blanks and two brackets take 8 of its 36
  // columns, and the two corners and two runs of 13 lines take the other 28.
  draw_frame(3, 1, 36, 3, 0x1F, 0x4E, FRAME_SINGLE, "Help");
  // x = 3: left bracket on column 17, right bracket on column 24.
  const std::string top = "  ┌" + rep("─", 13) + "┤ Help ├" + rep("─", 13) + "┐  ";
  EXPECT_EQ(screen_text_rows(1, 1, 40, 1), Rows{top});
  // The first run of 16 border cells is the corner, 13 line cells, the bracket and the blank,
  // columns 3 to 18. The title then covers 19 to 22, and the second run mirrors the first up to
  // column 38.
  EXPECT_EQ(screen_attr_rows(1, 1, 40, 1),
            Rows{"0707" + rep("1F", 16) + "4E4E4E4E" + rep("1F", 16) + "0707"});
  EXPECT_EQ(screen_attr(), 0x30);
  EXPECT_EQ(screen_wherex(), 7);
  EXPECT_EQ(screen_wherey(), 2);
}

// The frame fills the screen from edge to edge, up to the widest accepted width of 132, so a line
// cut short or a misplaced title shows in the picture.
TEST(DrawFrame, AsWideAsTheWidestScreen) {
  struct Case {
    int width;  // of the screen and the frame
    const char* title;
  };
  for (const Case& c : {Case{82, nullptr}, Case{100, "Help"}, Case{132, "Help"}}) {
    SCOPED_TRACE(c.width);
    testing_reset_program_state({.width = c.width, .height = 3});
    draw_frame(1, 1, static_cast<std::int16_t>(c.width), 3, 0x1F, 0x4E, FRAME_SINGLE, c.title);
    // Line cells left of the title: half of what remains after the 8 columns of the title block,
    // less one for the corner. Width 100 gives 92 / 2 - 1 = 45. The right side gets the rest, 100
    // - 10 - 45 = 45, where 10 is the title block plus both corners.
    const int side = (c.width - 8) / 2 - 1;
    const std::string top = c.title == nullptr ? "┌" + rep("─", c.width - 2) + "┐"
                                               : "┌" + rep("─", side) + "┤ Help ├" +
                                                     rep("─", c.width - 10 - side) + "┐";
    // The box characters take several bytes each in UTF-8, so they are repeated as strings; only
    // the blanks inside can use the count-and-char constructor.
    EXPECT_EQ(text_picture(),
              join_rows({top, "│" + std::string(static_cast<std::size_t>(c.width - 2), ' ') + "│",
                         "└" + rep("─", c.width - 2) + "┘"}));
  }
}

struct CursorCase {
  const char* what;
  std::uint8_t start, end;  // the shape the program starts with
  // Passed to set_cursor_shape one after the other; each call is expected to add one entry to the
  // log, even when the shape does not change.
  std::vector<std::int16_t> modes;
  std::string shapes;  // start/end of every shape set, in order
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.what; }

class CursorShape : public ::testing::TestWithParam<CursorCase> {};

// The shape found at the start has to be remembered before the first change. Starting from 11/12
// and hiding first, a later CURSOR_NORMAL must still give 11/12, not the hidden 32/12. Insert and
// hidden depend on that found shape: 11/12 leads to 8/12 and 32/12, while 6/7 and the odd 12/13
// lead to 4/7 and 32/7. A mode outside the named ones, 5 in the colour case, acts as normal.
TEST_P(CursorShape, NormalIsTheShapeFoundFirst) {
  const CursorCase& c = GetParam();
  // The device records shapes as they are set, so the starting shape itself is not in the log.
  HeadlessDevice& dev = testing_reset_program_state({.cursor_start = c.start, .cursor_end = c.end});
  for (std::int16_t m : c.modes) set_cursor_shape(m);
  EXPECT_EQ(shape_log(dev.cursor_shapes), c.shapes) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScreenPrimitives, CursorShape,
    ::testing::Values(
        CursorCase{"colour",
                   6, 7,
                   {CURSOR_INSERT, CURSOR_NORMAL, CURSOR_HIDDEN, 5, CURSOR_INSERT},
                   "4/7 6/7 32/7 6/7 4/7"},
        CursorCase{"monochrome",
                   11, 12,
                   {CURSOR_HIDDEN, CURSOR_NORMAL, CURSOR_INSERT, CURSOR_NORMAL},
                   "32/12 11/12 8/12 11/12"},
        CursorCase{"normal first sets the shape found", 13, 14, {CURSOR_NORMAL}, "13/14"},
        CursorCase{"an odd start counts as colour", 12, 13, {CURSOR_INSERT, CURSOR_HIDDEN},
                   "4/7 32/7"}),
    CaseNamesFromPrint());
// clang-format on

}  // namespace
}  // namespace textui
