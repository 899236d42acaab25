// A code page's glyphs in a locale's own charset, and what that charset's bytes stand for.
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>

#include "locale_charset.h"

namespace textui {
namespace {

TEST(LocaleCharset, Latin2HasThePolishLettersOf852) {
  const auto g = locale_glyphs("ISO-8859-2", 852);
  EXPECT_EQ(g[0x9D], "\xA3");  // Ł
  EXPECT_EQ(g[0xA2], "\xF3");  // ó
  EXPECT_EQ(g[0xAB], "\xBC");  // ź
  EXPECT_EQ(g['A'], "A");
  EXPECT_EQ(g[0xC4], "");  // no box drawing in Latin-2
  EXPECT_EQ(g[0x01], "");  // nor 437's glyphs of the control bytes
  const auto high = locale_high_chars("ISO-8859-2");
  EXPECT_EQ(high[0xA3 - 0x80], U'Ł');
  EXPECT_EQ(high[0xBF - 0x80], U'ż');
}

TEST(LocaleCharset, UnknownCharsetGivesNothingAndLatin1Input) {
  const auto g = locale_glyphs("NO-SUCH-CHARSET", 852);
  for (const std::string& s : g) EXPECT_TRUE(s.empty());
  const auto high = locale_high_chars("NO-SUCH-CHARSET");
  EXPECT_EQ(high[0xE9 - 0x80], U'é');
  EXPECT_EQ(locale_high_chars("KOI8-R")[0xC1 - 0x80], U'а');
}

}  // namespace
}  // namespace textui
