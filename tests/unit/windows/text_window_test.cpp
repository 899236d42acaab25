/*
 * Checks text windows from opening through printing, colour, cursor moves and input to closing. A
 * test opens a window on a fresh headless screen, acts on it and compares its rectangle with a
 * picture from framed(), its cursor with a Cursor value and, where it matters, the surrounding
 * cells and the console state. Windows are placed by their frame while cursors count from the
 * first interior cell, so interior column 1 is screen column left + 1. Input tests script their
 * keys before win_input, which reads them during the call.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "windows_test_support.h"

namespace textui {
namespace {

const std::uint8_t kFrame = make_attr(14, 1);
const std::uint8_t kText = make_attr(15, 1);
const std::uint8_t kTitle = make_attr(3, 1);

// A window that is closed when it goes out of scope, as its owner would.
struct Win : TextWindow {
  // win_close refuses a window that is not open, so a test may close its window by hand, or fail
  // to open it, and still pass through here. The record must start zeroed, as with Win w{}, for
  // that to hold. Locals end in reverse order of declaration, which is the order overlapping
  // windows need.
  ~Win() { win_close(this); }
};

// Takes plain ints so that the narrowing casts stand in one place. The colours and the double
// frame are fixed here, and framed() builds its pictures on the same ones.
std::int16_t open_window(TextWindow* w, int left, int top, int width, int height,
                         const char* title = nullptr) {
  return win_open(w, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                  static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), title,
                  kFrame, kText, kTitle, FRAME_DOUBLE);
}

// The window's rectangle as text and attribute rows, frame included.
Picture window_picture(const TextWindow& w) { return picture(w.left, w.top, w.width, w.height); }

// A double-frame window picture from its interior rows (blank-padded to the interior width).
Picture framed(const std::vector<std::string>& interior, int inner_w,
               std::uint8_t text_attr = kText) {
  Picture p;
  p.text.push_back("╔" + rep("═", inner_w) + "╗");
  p.attrs.push_back(hex(kFrame, inner_w + 2));
  for (std::string row : interior) {
    // Pads, or cuts, by bytes, so interior rows have to be plain ASCII for the picture to have the
    // right width.
    row.resize(static_cast<std::size_t>(inner_w), ' ');
    p.text.push_back("║" + row + "║");
    p.attrs.push_back(hex(kFrame) + hex(text_attr, inner_w) + hex(kFrame));
  }
  p.text.push_back("╚" + rep("═", inner_w) + "╝");
  p.attrs.push_back(hex(kFrame, inner_w + 2));
  return p;
}

// Everything on the screen but the window: the strips above, below, left and right of it.
std::vector<Picture> around(const TextWindow& w) {
  const int bottom = w.top + w.height - 1;
  const int right = w.left + w.width - 1;
  std::vector<Picture> out;
  // picture() reads a size of 0 as up to the edge, so an empty strip cannot be asked for: for a
  // window at row 1, top - 1 is 0 and would take in the whole height, window included. Each strip
  // is therefore left out where the window touches that edge.
  if (w.top > 1) out.push_back(picture(1, 1, 0, w.top - 1));
  if (bottom < screen_height()) out.push_back(picture(1, bottom + 1, 0, 0));
  if (w.left > 1) out.push_back(picture(1, w.top, w.left - 1, w.height));
  if (right < screen_width()) out.push_back(picture(right + 1, w.top, 0, w.height));
  return out;
}

struct Cursor {
  int col, row;
  bool operator==(const Cursor&) const = default;
};
// Makes a failed comparison show the position, such as (3,1).
void PrintTo(const Cursor& c, std::ostream* os) { *os << "(" << c.col << "," << c.row << ")"; }
Cursor cursor_of(const TextWindow& w) { return {w.cursor_col, w.cursor_row}; }

// The smallest window is 3 by 3, a frame around one cell. The last column is left + width - 1, so
// 71 with width 10 ends on 80 and fits, while 72 ends on 81 and is refused. Rows work alike: 21
// with height 5 ends on 25, 22 on 26.
TEST(WinOpen, GeometryIsCheckedAgainstTheScreen) {
  struct Case {
    int left, top, width, height;
    std::int16_t result;
  } cases[] = {
      {1, 1, 3, 3, 0},  {10, 5, 2, 5, 1},  {10, 5, 5, 2, 1},  {0, 5, 5, 5, 1},
      {5, 0, 5, 5, 1},  {71, 1, 10, 5, 0}, {72, 1, 10, 5, 1}, {1, 21, 5, 5, 0},
      {1, 22, 5, 5, 1}, {1, 1, 80, 25, 0}, {-3, 1, 10, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window at " << c.left << "," << c.top << " size " << c.width
                                    << "x" << c.height);
    start();
    const Picture before = picture();
    Win w{};
    w.open = 1;  // a stale record is not trusted
    ASSERT_EQ(open_window(&w, c.left, c.top, c.width, c.height), c.result);
    if (c.result == 1) {
      // A refused open has to clear the flag, or the destructor would take the record for an open
      // window and try to close it.
      EXPECT_EQ(w.open, 0);
      EXPECT_EQ(picture(), before);
      continue;
    }
    EXPECT_EQ(w.open, 1);
    EXPECT_EQ(
        window_picture(w),
        framed(std::vector<std::string>(static_cast<std::size_t>(c.height - 2)), c.width - 2));
    EXPECT_EQ(cursor_of(w), (Cursor{1, 1}));
    EXPECT_EQ(win_close(&w), 0);
    EXPECT_EQ(picture(), before);
  }
}

TEST(WinOpen, TitleIsCopiedAndAnEmptyTitleDrawsAnUnbrokenLine) {
  start();
  char title[] = "Ab";
  Win titled{}, empty{}, none{};
  ASSERT_EQ(open_window(&titled, 2, 2, 12, 3, title), 0);
  ASSERT_EQ(open_window(&empty, 2, 6, 12, 3, ""), 0);
  ASSERT_EQ(open_window(&none, 2, 10, 12, 3, nullptr), 0);
  // The caller's array is changed after opening, which would show in the frame's record if the
  // window had kept the pointer instead of a copy.
  title[0] = 'X';

  EXPECT_STREQ(titled.title, "Ab");
  EXPECT_NE(titled.title, title);
  EXPECT_EQ(empty.title, nullptr);
  EXPECT_EQ(none.title, nullptr);
  Picture expected = framed({""}, 10);
  // With its brackets and blanks the title takes 6 of the 10 interior columns, leaving two line
  // characters on each side. The title colour covers just the two letters; brackets and blanks
  // keep the frame's colour, hence 5 + 2 + 5 cells.
  expected.text[0] = "╔══╡ Ab ╞══╗";
  expected.attrs[0] = hex(kFrame, 5) + hex(kTitle, 2) + hex(kFrame, 5);
  EXPECT_EQ(window_picture(titled), expected);
  EXPECT_EQ(window_picture(empty), framed({""}, 10));
  EXPECT_EQ(window_picture(none), framed({""}, 10));
}

// The interior is 5 by 3. Filling its last cell wraps at once: after "1" and "2" the cursor is on
// row 3, "abcde" fills that row, all rows move up, "1" is lost and the cursor ends at 1,3. In the
// last case the output "7%s" must not be used as a format again, because its %s would ask for an
// argument nobody passed.
TEST(WinPrintf, WrapsAndScrollsInsideTheInterior) {
  struct Case {
    const char* name;
    std::vector<const char*> calls;
    std::vector<std::string> interior;
    Cursor cursor;
  } cases[] = {
      {"abc LF twice", {"abc\n", "abc\n"}, {"abc", "abc", ""}, {1, 3}},
      {"a long line wraps", {"abcdefgh"}, {"abcde", "fgh", ""}, {4, 2}},
      {"CR without LF", {"abc\rX"}, {"Xbc", "", ""}, {2, 1}},
      {"backspace", {"ab\bX"}, {"aX", "", ""}, {3, 1}},
      {"more lines than rows", {"1\n2\n", "3\n4\n"}, {"3", "4", ""}, {1, 3}},
      {"the last cell wraps at once", {"1\n2\n", "abcde"}, {"2", "abcde", ""}, {1, 3}},
      {"formats once only", {"%d%%s\n"}, {"7%s", "", ""}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Win w{};
    ASSERT_EQ(open_window(&w, 10, 5, 7, 5), 0);
    const std::vector<Picture> outside = around(w);
    // Cursor and attribute are set to values the window does not use, so printing that fails to
    // put them back shows in the console state.
    screen_gotoxy(40, 20);
    screen_set_attr(0x5A);
    const ConsoleState console = console_state();
    // The 7 is passed to every call; formats without a conversion ignore it, as printf does.
    for (const char* call : c.calls) ASSERT_EQ(win_printf(&w, call, 7), 0);
    EXPECT_EQ(window_picture(w), framed(c.interior, 5));
    EXPECT_EQ(cursor_of(w), c.cursor);
    EXPECT_EQ(around(w), outside);
    EXPECT_EQ(console_state(), console);
  }
}

TEST(WinPrintf, TwoWindowsKeepTheirOwnCursors) {
  start();
  Win a{}, b{};
  ASSERT_EQ(open_window(&a, 2, 2, 10, 4), 0);
  ASSERT_EQ(open_window(&b, 20, 2, 10, 4), 0);
  screen_gotoxy(7, 9);
  win_printf(&a, "ab");
  win_printf(&b, "xyz\n1");
  // Printing goes back to the first window after the second was used: "c" must follow "ab" at
  // column 3, because each window's record keeps its own cursor.
  win_printf(&a, "c");
  EXPECT_EQ(window_picture(a), framed({"abc", ""}, 8));
  EXPECT_EQ(window_picture(b), framed({"xyz", "1"}, 8));
  EXPECT_EQ(cursor_of(a), (Cursor{4, 1}));
  EXPECT_EQ(cursor_of(b), (Cursor{2, 2}));
  EXPECT_EQ(screen_wherex(), 7);
  EXPECT_EQ(screen_wherey(), 9);
}

TEST(WinPrintf, OverlongOutputIsCutAtTheBufferLimits) {
  start({.width = 80, .height = 50});
  Win wide{};
  ASSERT_EQ(open_window(&wide, 1, 1, 80, 5), 0);
  const std::string a200(200, 'a');
  win_printf(&wide, "%s", a200.c_str());
  int written = 0;
  // Counts the letter in the interior cells alone, columns 2 to 79 of rows 2 to 4.
  for (int y = 2; y <= 4; ++y)
    for (int x = 2; x <= 79; ++x) written += screen_cell(x, y).ch == 'a';
  EXPECT_EQ(written, WIN_FORMAT_MAX);
  // The first 78 letters fill row 1, the others go on row 2, and the cursor stands one column
  // behind the last of them.
  EXPECT_EQ(cursor_of(wide), (Cursor{WIN_FORMAT_MAX - 78 + 1, 2}));

  // 43 "ab\n" and "ab" are formatted; expanded, 37 whole lines and one 'a' fit in 149 bytes.
  Win tall{};
  ASSERT_EQ(open_window(&tall, 1, 6, 6, 44), 0);
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "ab\n";
  win_printf(&tall, "%s", lines.c_str());
  // Expanded, each line takes 4 bytes, so 37 lines make 148 and the 149th byte is the lone "a",
  // which leaves the cursor at column 2 of row 38. The window has 42 interior rows, so nothing
  // scrolls and the place of the cut can be seen.
  std::vector<std::string> expected(37, "ab");
  expected.push_back("a");
  expected.resize(42);
  EXPECT_EQ(window_picture(tall), framed(expected, 4));
  EXPECT_EQ(cursor_of(tall), (Cursor{2, 38}));
}

// A window of 10 by 6 has an interior of 8 by 4, so 8,4 is the last position accepted, and 9,4 and
// 8,5 would lie on the frame.
TEST(WinGotoxy, AcceptsOnlyPositionsInsideTheInterior) {
  struct Case {
    int col, row;
    std::int16_t result;
  } cases[] = {{8, 4, 0}, {1, 1, 0}, {9, 4, 1}, {8, 5, 1}, {0, 1, 1}, {1, 0, 1}, {-1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.col << " row " << c.row);
    start();
    Win w{};
    ASSERT_EQ(open_window(&w, 3, 3, 10, 6), 0);
    // Starts from a position other than 1,1, so that a refused move that still reset the cursor
    // would be noticed.
    win_gotoxy(&w, 2, 2);
    EXPECT_EQ(win_gotoxy(&w, static_cast<std::int16_t>(c.col), static_cast<std::int16_t>(c.row)),
              c.result);
    const Cursor at = c.result == 0 ? Cursor{c.col, c.row} : Cursor{2, 2};
    EXPECT_EQ(cursor_of(w), at);
    win_printf(&w, "Z");
    // Writing the interior's last cell wraps at once and scrolls the Z up a row.
    const int row = at == Cursor{8, 4} ? 3 : at.row;
    EXPECT_EQ(screen_cell(w.left + at.col, w.top + row).ch, 'Z');
  }
}

TEST(WinSetColor, AppliesToLaterOutputAndClearPaintsTheInterior) {
  start();
  Win w{};
  ASSERT_EQ(open_window(&w, 3, 3, 6, 4), 0);
  win_printf(&w, "a");
  ASSERT_EQ(win_set_color(&w, 0x4E), 0);
  win_printf(&w, "b\nc");
  Picture expected = framed({"ab", "c"}, 4);
  // Cells written after the change take 0x4E, and the others keep the colour they had: on the
  // first row "a" and the two blanks at the end stay as they were. win_clear further down then
  // paints the whole interior in the new colour.
  expected.attrs[1] = hex(kFrame) + hex(kText) + hex(0x4E) + hex(kText, 2) + hex(kFrame);
  expected.attrs[2] = hex(kFrame) + hex(0x4E) + hex(kText, 3) + hex(kFrame);
  EXPECT_EQ(window_picture(w), expected);

  ASSERT_EQ(win_clear(&w), 0);
  EXPECT_EQ(window_picture(w), framed({"", ""}, 4, 0x4E));
  EXPECT_EQ(cursor_of(w), (Cursor{1, 1}));
}

TEST(TextWindow, EveryOperationRefusesAWindowThatIsNotOpen) {
  start();
  const Picture before = picture();
  Win never{};
  Win closed{};
  ASSERT_EQ(open_window(&closed, 3, 3, 6, 4), 0);
  ASSERT_EQ(win_close(&closed), 0);
  EXPECT_EQ(closed.saved, nullptr);
  for (TextWindow* w : {&never, &closed}) {
    char text[6] = "10";
    // 77 and "10" are markers: a refused win_input must leave both the caller's length and text
    // alone.
    std::int16_t length = 77;
    EXPECT_EQ(win_close(w), 1);
    EXPECT_EQ(win_clear(w), 1);
    EXPECT_EQ(win_gotoxy(w, 1, 1), 1);
    EXPECT_EQ(win_set_color(w, 0x4E), 1);
    EXPECT_EQ(win_printf(w, "x"), 1);
    EXPECT_EQ(win_input(w, 5, text, &length), 1);
    EXPECT_STREQ(text, "10");
    EXPECT_EQ(length, 77);
  }
  EXPECT_EQ(picture(), before);
}

TEST(WinClose, OverlappingWindowsClosedInReverseRestoreTheScreen) {
  start();
  const Picture before = picture();
  Win a{}, b{};
  ASSERT_EQ(open_window(&a, 5, 3, 30, 15, "Window I"), 0);
  win_printf(&a, "first window\n");
  // The windows share columns 20 to 34 of rows 8 to 17. What the second one covers there is part
  // of the first, so closing the second has to bring back exactly this picture, and closing the
  // first after it the original screen.
  const Picture with_a = picture();
  ASSERT_EQ(open_window(&b, 20, 8, 30, 10, "Second"), 0);
  win_printf(&b, "second window\n");
  ASSERT_EQ(win_close(&b), 0);
  EXPECT_EQ(picture(), with_a);
  ASSERT_EQ(win_close(&a), 0);
  EXPECT_EQ(picture(), before);
}

// The interior is 28 columns wide and a field ends on col + max_length - 1: 24 with 5 ends on 28
// and fits, 25 ends on 29 and does not. Lengths of 0 or less are refused too.
TEST(WinInput, FieldMustFitFromTheCursorToTheInteriorsEdge) {
  struct Case {
    int col, max_length;
    std::int16_t result;
  } cases[] = {{19, 5, 0}, {24, 5, 0}, {25, 5, 1}, {1, 0, 1},
               {1, -1, 1}, {1, 28, 0}, {1, 29, 1}, {1, WIN_INPUT_MAX + 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.col << " maximum " << c.max_length);
    SnapshotDevice& dev = start();
    Win w{};
    ASSERT_EQ(open_window(&w, 1, 1, 30, 5), 0);
    ASSERT_EQ(win_gotoxy(&w, static_cast<std::int16_t>(c.col), 1), 0);
    const Picture before = picture();
    // Enter is scripted for accepted fields alone, since a refused call returns without asking for
    // a key.
    if (c.result == 0) dev.script({{hkey("Enter")}});
    // Large enough for the longest length tried, WIN_INPUT_MAX + 1, and the terminator.
    char text[WIN_INPUT_MAX + 2] = "10";
    std::int16_t length = 77;
    EXPECT_EQ(win_input(&w, static_cast<std::int16_t>(c.max_length), text, &length), c.result);
    if (c.result == 1) {
      EXPECT_EQ(picture(), before);
      EXPECT_EQ(length, 77);
    } else {
      EXPECT_EQ(length, 2);
    }
    EXPECT_STREQ(text, "10");
  }
}

// Editing starts on the first character and typing overwrites, so "3" turns "10" into "30".
// Ctrl-End first erases from the cursor on, which leaves "3" by itself. The sixth digit finds no
// room in a field of 5 and is dropped.
TEST(WinInput, EnterTakesTheEditedTextAndEscKeepsTheCallers) {
  struct Case {
    std::vector<const char*> keys;
    const char* text;
    std::int16_t length;
  } cases[] = {
      {{"Enter"}, "10", 2},
      {{"Esc"}, "10", WIN_INPUT_ESCAPED},
      {{"7", "7", "Esc"}, "10", WIN_INPUT_ESCAPED},
      {{"Ctrl-End", "3", "Enter"}, "3", 1},
      {{"3", "Enter"}, "30", 2},
      {{"Ctrl-End", "1", "2", "3", "4", "5", "6", "Enter"}, "12345", 5},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const char* k : c.keys) trace += std::string(k) + " ";
    SCOPED_TRACE(trace);
    SnapshotDevice& dev = start();
    Win w{};
    ASSERT_EQ(open_window(&w, 5, 3, 30, 15), 0);
    win_printf(&w, "Lines to display? ");
    std::vector<HeadlessEvent> keys;
    for (const char* k : c.keys) keys.push_back(hkey(k));
    dev.script_group(keys);
    char text[6] = "10";
    std::int16_t length = 77;
    screen_set_attr(0x07);
    const ConsoleState console = console_state();
    // Esc does not count as a failure: the call still returns 0 and reports the escape through
    // length, as WIN_INPUT_ESCAPED.
    ASSERT_EQ(win_input(&w, 5, text, &length), 0);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(console_state(), console);
    EXPECT_EQ(dev.groups_left(), 0u);
  }
}

// The initial text is read only up to the editor buffer's 131 characters, so even one
// without a terminator is not read past (the sanitized build would report it).
TEST(WinInput, InitialTextIsReadOnlyUpToTheLimit) {
  SnapshotDevice& dev = start();
  Win w{};
  ASSERT_EQ(open_window(&w, 1, 1, 20, 4), 0);
  dev.script({{hkey("Enter")}});
  char text[WIN_INPUT_MAX];
  std::memset(text, 'x', sizeof text);
  std::int16_t length = 0;
  ASSERT_EQ(win_input(&w, 5, text, &length), 0);
  // The long initial text is cut to the field's 5 characters, and the terminator the caller's
  // array lacked is written with the result.
  EXPECT_STREQ(text, "xxxxx");
  EXPECT_EQ(length, 5);
}

// The prompt "Q? " puts the field at column 4. After Ctrl-End and "3" the cursor is at 5, so X
// follows the digit. Home leaves it on the "1", which X overwrites. End and Right take it to 7,
// one blank behind "10", and Esc leaves it there.
TEST(WinInput, PrintingContinuesWhereTheEditorLeftTheCursor) {
  struct Case {
    std::vector<const char*> keys;
    std::string row;
    Cursor cursor;
  } cases[] = {
      {{"Ctrl-End", "3", "Enter"}, "Q? 3X", {6, 1}},
      {{"Home", "Enter"}, "Q? X0", {5, 1}},
      {{"End", "Right", "Esc"}, "Q? 10 X", {8, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SnapshotDevice& dev = start();
    Win w{};
    ASSERT_EQ(open_window(&w, 1, 1, 20, 4), 0);
    win_printf(&w, "Q? ");
    std::vector<HeadlessEvent> keys;
    for (const char* k : c.keys) keys.push_back(hkey(k));
    dev.script_group(keys);
    char text[6] = "10";
    std::int16_t length = 0;
    ASSERT_EQ(win_input(&w, 5, text, &length), 0);
    win_printf(&w, "X");
    EXPECT_EQ(window_picture(w), framed({c.row, ""}, 18));
    EXPECT_EQ(cursor_of(w), c.cursor);
  }
}

// A field that ends on the interior's last column: while editing, the cursor behind the last
// character must not wrap (or scroll the bottom row) nor step onto the frame's cells; after
// Enter on the bottom row the line stays, and the window scrolls only with the next output.
TEST(WinInput, FieldEndingOnTheLastInteriorColumnKeepsItsPlace) {
  SnapshotDevice& dev = start();
  Win w{};
  ASSERT_EQ(open_window(&w, 1, 1, 30, 5), 0);
  win_printf(&w, "row one\nrow two\n");
  // A field of 5 from column 24 ends on 28, the last interior column, and row 3 is the bottom row.
  ASSERT_EQ(win_gotoxy(&w, 24, 3), 0);
  const Picture right_of = picture(31, 1, 0, 5);
  const Picture below = picture(1, 6, 0, 0);
  dev.snap_w = 30;
  dev.snap_h = 5;
  // A snapshot is taken at each wait, so snapshots[1] shows what the first group did and
  // snapshots[2] what the second did. In the second group Backspace takes away the 5, the 9 fills
  // its place, and Right and "x" have no room left to act in.
  dev.script({{hkey("Ctrl-End"), hkey("1"), hkey("2"), hkey("3"), hkey("4"), hkey("5")},
              {hkey("Backspace"), hkey("9"), hkey("Right"), hkey("x")},
              {hkey("Enter")}});
  char text[6] = "10";
  std::int16_t length = 0;
  ASSERT_EQ(win_input(&w, 5, text, &length), 0);

  ASSERT_EQ(dev.snapshots.size(), 3u);
  const std::string field_row = std::string(23, ' ');
  EXPECT_EQ(dev.snapshots[1], framed({"row one", "row two", field_row + "12345"}, 28));
  EXPECT_EQ(dev.snapshots[2], framed({"row one", "row two", field_row + "12349"}, 28));
  EXPECT_STREQ(text, "12349");
  EXPECT_EQ(length, 5);
  EXPECT_EQ(window_picture(w), framed({"row one", "row two", field_row + "12349"}, 28));
  // Column 29 is one past the interior. The cursor may rest there because pending_wrap records
  // that the step to the next row is still owed.
  EXPECT_EQ(cursor_of(w), (Cursor{29, 3}));
  EXPECT_EQ(w.pending_wrap, 1);
  win_printf(&w, "next");
  // Printing carries out the owed wrap first, which scrolls "row one" away, and then writes on the
  // fresh bottom row.
  EXPECT_EQ(window_picture(w), framed({"row two", field_row + "12349", "next"}, 28));
  EXPECT_EQ(cursor_of(w), (Cursor{5, 3}));
  EXPECT_EQ(w.pending_wrap, 0);
  EXPECT_EQ(picture(31, 1, 0, 5), right_of);
  EXPECT_EQ(picture(1, 6, 0, 0), below);
}

// The one-row window of the report: Enter used to scroll the answer away at once.
TEST(WinInput, AnswerOnTheBottomRowStaysAfterEnter) {
  SnapshotDevice& dev = start();
  Win w{};
  ASSERT_EQ(open_window(&w, 10, 5, 20, 3), 0);
  win_printf(&w, "Answer:");
  // The interior is 18 by 1, so the field covers columns 14 to 18 and a wrap on Enter would scroll
  // away the one row there is.
  ASSERT_EQ(win_gotoxy(&w, 14, 1), 0);
  dev.script({htext("abcde"), {hkey("Enter")}});
  char text[6] = "";
  std::int16_t length = 0;
  const ConsoleState console = console_state();
  ASSERT_EQ(win_input(&w, 5, text, &length), 0);
  EXPECT_STREQ(text, "abcde");
  EXPECT_EQ(window_picture(w), framed({"Answer:      abcde"}, 18));
  EXPECT_EQ(console_state(), console);
}

// What follows input that ended behind the bottom row's last column: the next output or input
// starts on a new row (scrolling then), unless the program places the cursor or clears first.
TEST(WinInput, PendingWrapAfterTheBottomRowIsDoneByWhatComesNext) {
  // Every case first fills a field that ends on the last of 18 columns, then runs its own next
  // step. A line feed as that step changes rows twice, once for the owed wrap and once for itself,
  // so in a window of two rows the answer is scrolled out.
  struct Case {
    const char* name;
    int field_row;  // the row the field is on (2 is the bottom row)
    std::function<void(TextWindow*, SnapshotDevice&)> next;
    std::vector<std::string> rows;
    Cursor cursor;
  } cases[] = {
      {"printing wraps and scrolls first",
       2,
       [](TextWindow* w, SnapshotDevice&) { win_printf(w, "X"); },
       {"Answer:      abcde", "X"},
       {2, 2}},
      {"a line feed after the wrap starts another row",
       2,
       [](TextWindow* w, SnapshotDevice&) { win_printf(w, "\nY"); },
       {"", "Y"},
       {2, 2}},
      {"empty output leaves the wrap pending",
       2,
       [](TextWindow* w, SnapshotDevice&) {
         // Printing nothing does not carry out the wrap; the X after it does, so the result equals
         // that of the first case.
         win_printf(w, "%s", "");
         win_printf(w, "X");
       },
       {"Answer:      abcde", "X"},
       {2, 2}},
      {"win_gotoxy cancels it",
       2,
       [](TextWindow* w, SnapshotDevice&) {
         // Placing the cursor drops the owed wrap: nothing scrolls, and X overwrites the "A" of
         // "Answer:".
         win_gotoxy(w, 1, 2);
         win_printf(w, "X");
       },
       {"top", "Xnswer:      abcde"},
       {2, 2}},
      {"win_clear cancels it",
       2,
       [](TextWindow* w, SnapshotDevice&) {
         win_clear(w);
         win_printf(w, "X");
       },
       {"X", ""},
       {2, 1}},
      {"the next input starts on the new row",
       2,
       [](TextWindow* w, SnapshotDevice& dev) {
         // These keys are scripted after the first input has used up its own. The owed wrap gives
         // this field a fresh row, so 5 characters fit although the cursor stood at column 19.
         dev.script({{hkey("z"), hkey("Enter")}});
         char more[6] = "";
         std::int16_t n = 0;
         ASSERT_EQ(win_input(w, 5, more, &n), 0);
         EXPECT_STREQ(more, "z");
       },
       {"Answer:      abcde", "z"},
       {2, 2}},
      {"input too long for a new row is refused and changes nothing",
       2,
       [](TextWindow* w, SnapshotDevice&) {
         // 19 characters do not fit in 18 columns even on a new row. The refusal has to come
         // before the wrap is carried out, or the window would have scrolled for nothing.
         char more[20] = "";
         std::int16_t n = 77;
         EXPECT_EQ(win_input(w, 19, more, &n), 1);
         EXPECT_EQ(n, 77);
         EXPECT_EQ(w->pending_wrap, 1);
       },
       {"top", "Answer:      abcde"},
       {19, 2}},
      {"above the bottom row the cursor wraps at once, as before",
       1,
       [](TextWindow* w, SnapshotDevice&) {
         // The field was on row 1 with a free row below, so Enter could move the cursor on without
         // scrolling and nothing is owed.
         EXPECT_EQ(w->pending_wrap, 0);
         win_printf(w, "X");
       },
       {"Answer:      abcde", "X"},
       {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotDevice& dev = start();
    Win w{};
    ASSERT_EQ(open_window(&w, 10, 5, 20, 4), 0);
    win_printf(&w, c.field_row == 2 ? "top\nAnswer:" : "Answer:");
    ASSERT_EQ(win_gotoxy(&w, 14, static_cast<std::int16_t>(c.field_row)), 0);
    dev.script({htext("abcde"), {hkey("Enter")}});
    char text[6] = "";
    std::int16_t length = 0;
    ASSERT_EQ(win_input(&w, 5, text, &length), 0);
    // An ASSERT that fails inside next leaves just that function, so the comparisons below still
    // run.
    c.next(&w, dev);
    EXPECT_EQ(window_picture(w), framed(c.rows, 18));
    EXPECT_EQ(cursor_of(w), c.cursor);
  }
}

}  // namespace
}  // namespace textui
