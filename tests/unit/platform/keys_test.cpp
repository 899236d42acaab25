// Key codes for characters and key names, both ways.
#include <gtest/gtest.h>
#include <textui/platform/keys.h>

#include <set>
#include <string>

#include "case_names.h"

namespace textui {
namespace {

// Walks all 65536 codes, so key_name must return a name that parses back even for codes no key
// produces. The set catches two codes sharing one name.
TEST(Keys, EveryCodeNamesAndParsesBack) {
  std::set<std::string> names;
  // The counter is wider than a KeyCode: a 16-bit one would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (unsigned k = 0; k <= 0xFFFF; ++k) {
    const std::string name = key_name(static_cast<KeyCode>(k));
    KeyCode back = 0;
    ASSERT_TRUE(key_by_name(name, &back)) << name;
    ASSERT_EQ(back, k) << name;
    ASSERT_TRUE(names.insert(name).second) << "two codes named " << name;
  }
}

// One name and the code it must parse to. The opposite direction is not checked with these rows,
// since several names may share a code.
struct Named {
  const char* name;
  KeyCode code;
};

void PrintTo(const Named& c, std::ostream* os) { *os << c.name; }

class KeyNames : public ::testing::TestWithParam<Named> {};

TEST_P(KeyNames, ParseToTheirCodes) {
  KeyCode k = 0;
  ASSERT_TRUE(key_by_name(GetParam().name, &k)) << GetParam().name;
  EXPECT_EQ(k, GetParam().code) << GetParam().name << " parsed as " << key_name(k);
}

// Aliases are included: "a" and "'a'" both give 1E61, and "enter" shows that case is ignored
// there. F11 and "F11(norm)" are separate codes, 8500 and 4500, and a 0x form stands for its own
// number.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(Named{"Enter", 0x1C0D}, Named{"Esc", 0x011B}, Named{"Up", 0x4800},
                      Named{"Grey-Up", 0x48E0}, Named{"F1", 0x3B00}, Named{"F10", 0x4400},
                      Named{"F11", 0x8500}, Named{"F12", 0x8600}, Named{"F11(norm)", 0x4500},
                      Named{"F12(norm)", 0x4600}, Named{"Shift-F11", 0x8700},
                      Named{"Shift-F1", 0x5400}, Named{"Ctrl-F1", 0x5E00}, Named{"Alt-F1", 0x6800},
                      Named{"Alt-F12", 0x8C00}, Named{"Ctrl-End", 0x7500},
                      Named{"Grey-Ctrl-End", 0x75E0}, Named{"Alt-M", 0x3200},
                      Named{"Alt-A", 0x1E00}, Named{"Alt-Z", 0x2C00}, Named{"Alt-1", 0x7800},
                      Named{"Alt-9", 0x8000}, Named{"Alt-0", 0x8100}, Named{"Ctrl-A", 0x1E01},
                      Named{"Ctrl-C", 0x2E03}, Named{"Ctrl-Z", 0x2C1A}, Named{"KP-Enter", 0xE00D},
                      Named{"KP-/", 0xE02F}, Named{"Mouse-Left", 0xE000},
                      Named{"Mouse-Right", 0xE100}, Named{"Shift-Tab", 0x0F00}, Named{"a", 0x1E61},
                      Named{"A", 0x1E41}, Named{"'a'", 0x1E61}, Named{"1", 0x0231},
                      Named{"/", 0x352F}, Named{"0x1234", 0x1234}, Named{"enter", 0x1C0D}),
    CaseNamesFromPrint());

TEST(Keys, UnknownNamesAreRefused) {
  for (const char* bad : {"", "Foo", "0x", "0x12345", "0xG1", "F13", "'ab'"}) {
    // The preset value shows that a refused name leaves the output untouched. The bad names
    // include a prefix without digits, five hex digits where four are the limit, a letter that is
    // not hex, and two characters in quotes.
    KeyCode k = 0x7777;
    EXPECT_FALSE(key_by_name(bad, &k)) << bad;
    EXPECT_EQ(k, 0x7777) << bad;
  }
}

TEST(Keys, CharactersGetUsLayoutCodes) {
  struct C {
    // An int, so that a failure message prints the character's number and not the character
    // itself.
    int ch;
    KeyCode code;
  };
  // The high byte is the key's scan code and the low byte the character, so 'a' and 'A' share 1E
  // and differ only below. Characters from 0x80 up, such as 0x82, have no key on the US layout and
  // get a high byte of 0.
  for (const C c : {C{'a', 0x1E61}, C{'A', 0x1E41}, C{'1', 0x0231}, C{'!', 0x0221}, C{'0', 0x0B30},
                    C{'`', 0x2960}, C{'\\', 0x2B5C}, C{'?', 0x353F}, C{' ', 0x3920},
                    C{'\r', 0x1C0D}, C{0x1B, 0x011B}, C{0x08, 0x0E08}, C{0x09, 0x0F09},
                    C{0x03, 0x2E03}, C{0x0A, 0x240A}, C{0x82, 0x0082}, C{0xFF, 0x00FF}}) {
    EXPECT_EQ(key_name(key_for_char(static_cast<std::uint8_t>(c.ch))), key_name(c.code))
        << "char " << c.ch;
  }
  // Every byte value, 0 included, must survive the trip to a key code and back.
  for (int ch = 0; ch < 256; ++ch) {
    EXPECT_EQ(key_char(key_for_char(static_cast<std::uint8_t>(ch))), ch);
  }
  EXPECT_EQ(key_alt('m'), KC_ALT_M);
  EXPECT_EQ(key_alt('M'), KC_ALT_M);
  // Zero is the answer for a character these functions have no key for; letters are accepted in
  // either case by key_alt.
  EXPECT_EQ(key_alt('-'), 0);
  EXPECT_EQ(key_ctrl_letter('c'), KC_CTRL_C);
  EXPECT_EQ(key_ctrl_letter('1'), 0);
}

}  // namespace
}  // namespace textui
