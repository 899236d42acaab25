// gpm mouse events (type bits, buttons, 1-based position) as button releases at cells. The
// numbers are libgpm's: types move 1, drag 2, down 4, up 8, single/double/triple click 16/32/
// 64, motion during the click 128; buttons right 1, middle 2, left 4, fourth 8, wheel 16/32.
#include <gtest/gtest.h>
#include <textui/terminal/gpm_event.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "term_events.h"

namespace textui {
namespace {

struct GpmCase {
  const char* what;
  unsigned type, buttons;
  int x, y;
  std::string expect;
};

void PrintTo(const GpmCase& c, std::ostream* os) { *os << c.what; }

class GpmTable : public ::testing::TestWithParam<GpmCase> {};

TEST_P(GpmTable, ReleasesAtCells) {
  const GpmCase& c = GetParam();
  std::vector<TermEvent> out;
  term_gpm_releases(c.type, c.buttons, c.x, c.y, &out);
  EXPECT_EQ(describe(out), c.expect) << c.what;
}

const GpmCase kGpmCases[] = {
    {"left up at the first cell", 8, 4, 1, 1, "left@0,0"},
    {"right up at the last cell of 80x25", 8, 1, 80, 25, "right@79,24"},
    {"both buttons let go at once", 8, 4 | 1, 10, 3, "left@9,2 right@9,2"},
    {"single click flag", 8 | 16, 4, 5, 6, "left@4,5"},
    {"double click flag", 8 | 32, 1, 5, 6, "right@4,5"},
    {"up after motion during the click", 8 | 128, 4, 7, 2, "left@6,1"},
    {"far beyond the screen is left to the driver's bounds", 8, 4, 300, 200, "left@299,199"},
    {"left with the wheel bits", 8, 4 | 16 | 32, 2, 2, "left@1,1"},
    {"press", 4, 4, 3, 3, ""},
    {"press with single click flag", 4 | 16, 1, 3, 3, ""},
    {"drag", 2, 4, 3, 3, ""},
    {"move", 1, 0, 3, 3, ""},
    {"middle up", 8, 2, 3, 3, ""},
    {"fourth button up", 8, 8, 3, 3, ""},
    {"up without buttons", 8, 0, 3, 3, ""},
    {"down and up bits together", 4 | 8, 4, 3, 3, ""},
    {"column 0", 8, 4, 0, 3, ""},
    {"row 0", 8, 4, 3, 0, ""},
    {"negative position", 8, 1, -4, -1, ""},
};

INSTANTIATE_TEST_SUITE_P(Gpm, GpmTable, ::testing::ValuesIn(kGpmCases), CaseNamesFromPrint());

}  // namespace
}  // namespace textui
