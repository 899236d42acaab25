// Cells saved under a widget: taken, put back after drawing over them, refused off the screen.
#include <gtest/gtest.h>
#include <textui/console.h>

#include "pictures.h"
#include "testing.h"

namespace textui {
namespace {

// These tests fill a 6x3 headless screen with known letters, save a rectangle of it and compare
// whole-screen pictures to see what restoring or refusing did. A SavedCells value carries the
// rectangle and the pointer to the held cells from call to call. The pointer starts null, a
// successful save of a non-empty rectangle sets it, and release makes it null again.
const std::vector<std::string> kScreen = {"abcdef", "ghijkl", "mnopqr"};

void start_on_letters() {
  testing_reset_program_state({.width = 6, .height = 3, .screen = kScreen});
}

TEST(SavedCells, PutsBackWhatWasDrawnOverEvenFromAnotherWindow) {
  start_on_letters();
  SavedCells saved{2, 2, 4, 2, nullptr};
  ASSERT_TRUE(saved_cells_save(&saved));
  ASSERT_NE(saved.cells, nullptr);
  screen_set_attr(0x1E);
  put_text_at(1, 2, "######");
  put_text_at(1, 3, "######");
  screen_set_window(5, 1, 6, 3);  // the rectangle is absolute, not window-relative
  saved_cells_restore(&saved);
  EXPECT_EQ(text_picture(), join_rows({"abcdef", "#hijk#", "#nopq#"}));
  EXPECT_EQ(attr_picture(), join_rows({"070707070707", "1E070707071E", "1E070707071E"}));
  // The window now starts at column 5, so this lands on columns 5 and 6 of row 2. Column 5 is
  // inside the rectangle and must come back as k.
  put_text_at(1, 2, "##");
  saved_cells_restore(&saved);  // the cells stay held until released
  EXPECT_EQ(text_picture(), join_rows({"abcdef", "#hijk#", "#nopq#"}));
  saved_cells_release(&saved);
  EXPECT_EQ(saved.cells, nullptr);
  saved_cells_restore(&saved);  // nothing held: nothing changes
  EXPECT_EQ(text_picture(), join_rows({"abcdef", "#hijk#", "#nopq#"}));
}

TEST(SavedCells, SavingAgainReusesTheCellsHeld) {
  start_on_letters();
  SavedCells saved{1, 1, 2, 1, nullptr};
  ASSERT_TRUE(saved_cells_save(&saved));
  Cell* first = saved.cells;
  // Changed before the second save, so the restore below yields XY only if that save took the
  // cells afresh.
  put_text_at(1, 1, "XY");
  ASSERT_TRUE(saved_cells_save(&saved));
  EXPECT_EQ(saved.cells, first);
  put_text_at(1, 1, "ab");
  saved_cells_restore(&saved);
  EXPECT_EQ(text_picture(), join_rows({"XYcdef", "ghijkl", "mnopqr"}));
  saved_cells_release(&saved);
}

TEST(SavedCells, RefusesARectangleNotWhollyOnTheScreenAndHoldsNothing) {
  start_on_letters();
  struct Case {
    std::int16_t left, top, width, height;
  };
  // In order: column 0, row 0, columns 5 to 7 of 6, rows 3 to 4 of 3, and a negative width.
  for (const Case& c : {Case{0, 1, 2, 2}, Case{1, 0, 2, 2}, Case{5, 1, 3, 1}, Case{1, 3, 1, 2},
                        Case{1, 1, -1, 1}}) {
    SavedCells saved{c.left, c.top, c.width, c.height, nullptr};
    EXPECT_FALSE(saved_cells_save(&saved))
        << c.left << "," << c.top << " " << c.width << "x" << c.height;
    EXPECT_EQ(saved.cells, nullptr);
  }
  // An empty rectangle is saved as nothing at all.
  SavedCells empty{1, 1, 0, 3, nullptr};
  // Success does not promise cells: a width of 0 returns true and leaves the pointer null.
  EXPECT_TRUE(saved_cells_save(&empty));
  EXPECT_EQ(empty.cells, nullptr);
  EXPECT_EQ(text_picture(), join_rows(kScreen));
}

}  // namespace
}  // namespace textui
