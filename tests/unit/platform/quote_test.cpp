// Quoting outside input for messages: nothing a terminal acts on gets through, and a long
// value is cut at a character with a mark.
#include <gtest/gtest.h>
#include <textui/platform/quote.h>

#include <string>

namespace textui {
namespace {

TEST(QuoteForMessage, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string_view value, shown;
  };
  using namespace std::string_view_literals;
  for (const Case& c : {
           Case{"Down", R"("Down")"}, Case{"", R"("")"},
           Case{"\x1b]0;PWNED\x07", R"("\x1B]0;PWNED\x07")"}, Case{"a\0b"sv, R"("a\x00b")"},
           Case{"tab\there\r\n", R"("tab\x09here\x0D\x0A")"}, Case{"\x7f", R"("\x7F")"},
           Case{"say \"hi\" \\", R"("say \"hi\" \\")"},
           Case{"\xC2\x9B"
                "31m",
                R"("\xC2\x9B31m")"},  // C1 CSI as UTF-8
           Case{"\x9B"
                "31m",
                R"("\x9B31m")"},                       // C1 CSI as a lone byte
           Case{"\xC3(", R"("\xC3(")"},                // malformed UTF-8
           Case{"\xE0\x80\xAF", R"("\xE0\x80\xAF")"},  // overlong
           Case{"caf\xC3\xA9 \xE2\x95\x90", "\"caf\xC3\xA9 \xE2\x95\x90\""},
           Case{"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},  // a real replacement character
       }) {
    EXPECT_EQ(quote_for_message(c.value), c.shown) << c.shown;
  }
}

TEST(QuoteForMessage, CutsALongValueAtACharacterWithItsSize) {
  const std::string big(100000, 'A');
  EXPECT_EQ(quote_for_message(big),
            "\"" + std::string(QUOTE_SHOWN_MAX, 'A') + "\"... (100000 bytes)");
  EXPECT_EQ(quote_for_message(std::string(QUOTE_SHOWN_MAX, 'A')),
            "\"" + std::string(QUOTE_SHOWN_MAX, 'A') + "\"");
  // A two-byte character across the limit is left out whole.
  EXPECT_EQ(quote_for_message("ab\xC3\xA9", 3), "\"ab\"... (4 bytes)");
  // An escaped byte counts as one byte of the value.
  EXPECT_EQ(quote_for_message("\x1b\x1b\x1b", 2), R"("\x1B\x1B"... (3 bytes))");
}

}  // namespace
}  // namespace textui
