// ASCII case folding: only the 52 letters fold, in every byte of the 256.
#include <gtest/gtest.h>
#include <textui/platform/ascii.h>

namespace textui {
namespace {

TEST(AsciiCase, OnlyTheAsciiLettersChangeCase) {
  // The counter is an int: a std::uint8_t would wrap from 255 back to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<std::uint8_t>(c);
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    EXPECT_EQ(ascii_is_letter(b), upper || lower) << c;
    EXPECT_EQ(ascii_upper(b), lower ? c - 32 : c) << c;
    EXPECT_EQ(ascii_lower(b), upper ? c + 32 : c) << c;
  }
}

TEST(AsciiCase, SameIgnoringCaseComparesEveryByte) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  // Each of the pairs "[" and "{", "@" and "`", and 0xC4 and 0xE4 differs by 32 just as a letter's
  // two cases do, so folding by that bit alone would fail here. The length 3 keeps the NUL inside
  // the view.
  for (const Case& c : {Case{"Alt-M", "alt-m", true}, Case{"ZOLFORM.CFO", "zolform.cfo", true},
                        Case{"", "", true}, Case{"ab", "abc", false}, Case{"abc", "ab", false},
                        Case{"[", "{", false}, Case{"@", "`", false}, Case{"\xC4", "\xE4", false},
                        Case{std::string_view("a\0b", 3), "a", false}}) {
    EXPECT_EQ(ascii_same_ignoring_case(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace textui
