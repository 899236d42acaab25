// Colour depths: monochrome styles from PC attributes, palettes and the 256 colours' nearest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term_colour.h"

namespace textui {
namespace {

std::vector<Cell> row_of(const char* text, const std::vector<std::uint8_t>& attrs) {
  std::vector<Cell> row;
  for (std::size_t i = 0; text[i] != '\0'; ++i)
    row.push_back(Cell{static_cast<std::uint8_t>(text[i]), attrs[i < attrs.size() ? i : 0]});
  return row;
}

// The styles of each cell as letters: r reverse, u underline, d dim, b blink, . none.
std::string styles(const std::vector<Cell>& row) {
  std::string s;
  for (int x = 0; x < static_cast<int>(row.size()); ++x) {
    const std::uint8_t m = mono_attr(row.data(), static_cast<int>(row.size()), x);
    std::string c;
    if (m & MONO_REVERSE) c += 'r';
    if (m & MONO_UNDERLINE) c += 'u';
    if (m & MONO_DIM) c += 'd';
    if (m & MONO_BLINK) c += 'b';
    s += (c.empty() ? "." : c) + " ";
  }
  return s;
}

TEST(Mono, StylesFollowTheAttributesRules) {
  const std::uint8_t item = 0x5F, hot = 0x5C, current = 0x1F, disabled = 0x57;
  // A menu row (white on magenta) with a red hot-key letter: reverse, the letter underlined.
  EXPECT_EQ(styles(row_of(" Patient ", {item, hot, item, item, item, item, item, item, item})),
            "r ru r r r r r r r ");
  // The highlight on blue is plain; its hot letter still underlined.
  EXPECT_EQ(styles(row_of(" Staff ", {current, 0x1E, current, current, current, current, current})),
            ". u . . . . . ");
  // A disabled item, grey on a light background: dim; dark grey anywhere: dim.
  EXPECT_EQ(styles(row_of("ab", {disabled, disabled})), "rd rd ");
  EXPECT_EQ(styles(row_of("ab", {0x08, 0x18})), "d d ");
  // Text on black stays plain; blinking shows; a blank or an edge cell is never underlined.
  EXPECT_EQ(styles(row_of("a b", {0x07, 0x8F, 0x07})), ". b . ");
  EXPECT_EQ(styles(row_of("x x", {0x07, 0x0C, 0x07})), ". . . ");
  EXPECT_EQ(styles(row_of("ab", {0x0C, 0x07})), ". . ");
}

TEST(Palette, VgaSixteenValuesAndRefusals) {
  Rgb p[16] = {};
  ASSERT_TRUE(palette_parse("vga", p));
  EXPECT_EQ(p[1].b, 0xAA);
  EXPECT_EQ(p[6].g, 0x55);  // brown, not dark yellow
  std::string sixteen;
  for (int i = 0; i < 16; ++i)
    sixteen += (i ? "," : "") + std::string("#10203") + "0123456789abcdef"[i];
  ASSERT_TRUE(palette_parse(sixteen.c_str(), p));
  EXPECT_EQ(p[15].r, 0x10);
  EXPECT_EQ(p[15].b, 0x3F);
  const Rgb before = p[0];
  for (const char* bad : {"", "VGA", "#102030", "#10203g,#102030", "xterm", "#1020304"}) {
    EXPECT_FALSE(palette_parse(bad, p)) << bad;
    EXPECT_EQ(p[0].r, before.r) << bad;
  }
  EXPECT_FALSE(palette_parse((sixteen + ",#000000").c_str(), p));  // seventeen
}

TEST(Palette, NearestOfTheTwoHundredFiftySix) {
  EXPECT_EQ(rgb_to_256({0, 0, 0}), 16);
  EXPECT_EQ(rgb_to_256({255, 255, 255}), 231);
  EXPECT_EQ(rgb_to_256({0x00, 0x00, 0xAA}), 19);   // VGA blue
  EXPECT_EQ(rgb_to_256({0x55, 0x55, 0x55}), 240);  // dark grey: the grey ramp
  EXPECT_EQ(colour_param({1, 2, 3}, true, true), "48;2;1;2;3");
  EXPECT_EQ(colour_param({0xAA, 0, 0}, false, false), "38;5;124");
}

}  // namespace
}  // namespace textui
