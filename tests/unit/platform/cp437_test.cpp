// Code page 437 both ways.
#include <gtest/gtest.h>
#include <textui/platform/cp437.h>

#include <string>

namespace textui {
namespace {

TEST(Cp437, EveryByteRoundTrips) {
  // Byte 0 is left out because it shows the same space as 0x20 and could not come back as itself.
  for (int b = 1; b < 256; ++b) {
    std::uint8_t back = 0;
    ASSERT_TRUE(cp437_from_unicode(cp437_to_unicode(static_cast<std::uint8_t>(b)), &back)) << b;
    EXPECT_EQ(back, b);
  }
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);
}

TEST(Cp437, KnownGlyphs) {
  struct G {
    int byte;
    char32_t cp;
  };
  // 0xFF maps to the no-break space U+00A0, not to U+0020, which is what lets it round-trip apart
  // from 0x20.
  for (const G g : {G{0x00, 0x20}, G{0x01, 0x263A}, G{0x1B, 0x2190}, G{0x20, 0x20}, G{0x41, 'A'},
                    G{0x7F, 0x2302}, G{0x82, 0xE9}, G{0xB3, 0x2502}, G{0xC9, 0x2554},
                    G{0xDB, 0x2588}, G{0xE1, 0xDF}, G{0xFE, 0x25A0}, G{0xFF, 0xA0}}) {
    EXPECT_EQ(static_cast<unsigned>(cp437_to_unicode(static_cast<std::uint8_t>(g.byte))),
              static_cast<unsigned>(g.cp))
        << g.byte;
  }
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(Cp437, TextFromUtf8) {
  EXPECT_EQ(utf8_to_cp437("é"), "\x82");
  EXPECT_EQ(utf8_to_cp437("│x┘"), "\xB3x\xD9");
  EXPECT_EQ(utf8_to_cp437("€"), "?");                 // not in the code page
  EXPECT_EQ(utf8_to_cp437("a\xC3"), "a?");            // cut sequence
  // Each byte that cannot belong to a valid sequence gets a question mark of its own: two here,
  // three for the surrogate below, after which decoding picks up again at the z. A sequence cut
  // off by the end of the text gives just one.
  EXPECT_EQ(utf8_to_cp437("\xC0\xAF"), "??");         // overlong
  EXPECT_EQ(utf8_to_cp437("\xED\xA0\x80z"), "???z");  // surrogate
  std::uint8_t b = 0x55;
  EXPECT_FALSE(cp437_from_unicode(0x20AC, &b));
  EXPECT_EQ(b, 0x55);
}

}  // namespace
}  // namespace textui
