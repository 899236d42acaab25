// DOS console input: characters, extended keys as 0 then the scan code, mouse never counts.
#include <gtest/gtest.h>
#include <textui/platform/platform.h>

#include <vector>

#include "case_names.h"
#include "testing.h"

namespace textui {
namespace {

struct DosCase {
  const char* key;
  std::vector<int> bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DosCase. Without it a failing case would not be shown by its key.
void PrintTo(const DosCase& c, std::ostream* os) { *os << c.key; }

class DosConsole : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosConsole, ReadsKeysAsBytes) {
  const DosCase& c = GetParam();
  HeadlessDevice& dev = testing_reset_program_state();
  dev.inject({hkey(c.key)});
  // Reads until nothing is ready, so the second byte of an extended key must count as ready too:
  // F1 gives 0, then 0x3B. A surplus byte would lengthen the list and fail the comparison.
  std::vector<int> got;
  while (dos_char_ready()) got.push_back(dos_read_char());
  EXPECT_EQ(got, c.bytes) << c.key;
}

// A key code whose high byte is zero, such as 0x00E0, arrives as one byte without a leading 0.
INSTANTIATE_TEST_SUITE_P(Dos, DosConsole,
                         ::testing::Values(DosCase{"a", {'a'}}, DosCase{"Enter", {0x0D}},
                                           DosCase{"F1", {0, 0x3B}}, DosCase{"F11", {0, 0x85}},
                                           DosCase{"Grey-Up", {0, 0x48}},
                                           DosCase{"KP-Enter", {0x0D}}, DosCase{"0x00E0", {0xE0}},
                                           DosCase{"0x0082", {0x82}}),
                         CaseNamesFromPrint());

TEST(Dos, MouseReleasesNeverCount) {
  HeadlessDevice& dev = testing_reset_program_state();
  // The injected click is already pending, yet no character is ready. The read then waits once and
  // gets only a left click, and waits again for the group holding the x, which makes two waits.
  dev.script({{hclick(MOUSE_BUTTON_LEFT, 1, 1)}, {hclick(MOUSE_BUTTON_RIGHT, 1, 1), hkey("x")}});
  dev.inject({hclick(MOUSE_BUTTON_LEFT, 1, 1)});
  EXPECT_FALSE(dos_char_ready());
  EXPECT_EQ(dos_read_char(), 'x');
  EXPECT_EQ(dev.waits, 2);
}

}  // namespace
}  // namespace textui
