// textui-picture reads every dump a headless run writes: each of the 256 bytes in each code
// page, the cursor where the head says, and a later field of the head left to its readers.
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>
#include <textui/platform/headless.h>
#include <textui/platform/screen.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture.h"

namespace textui {
namespace {

bool read_back(std::string dump, picture::Screen* s, picture::ReadError* err) {
  std::FILE* in = ::fmemopen(dump.data(), dump.size(), "r");
  long screens = 0;
  const bool ok = picture::read_dump(in, 0, s, &screens, err);
  std::fclose(in);
  return ok && screens == 1;
}

TEST(Picture, EveryByteOfEveryCodePageReadsBack) {
  headless_start({.width = 32, .height = 8});
  std::vector<Cell> row(32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x)
      row[static_cast<std::size_t>(x)] = Cell{static_cast<std::uint8_t>(y * 32 + x), 0x1E};
    screen_put_rect(1, y + 1, 32, y + 1, row.data());
  }
  for (const int page : CODE_PAGES) {
    ASSERT_TRUE(code_page_select(page));
    picture::Screen s;
    picture::ReadError err;
    ASSERT_TRUE(read_back(screen_dump(), &s, &err))
        << page << ": line " << err.line << ": " << err.message;
    const auto rows = screen_text_rows();
    for (int y = 0; y < 8; ++y) {
      std::string text;
      for (const std::string& g : s.glyphs[static_cast<std::size_t>(y)]) text += g;
      EXPECT_EQ(text, rows[static_cast<std::size_t>(y)]) << page << " row " << y + 1;
      EXPECT_EQ(s.attrs[static_cast<std::size_t>(y)], std::vector<std::uint8_t>(32, 0x1E));
    }
    for (const char c : picture::text(s))
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << page;
  }
}

TEST(Picture, TheHeadGivesWindowCursorAndShape) {
  headless_start({.width = 4, .height = 2});
  picture::Screen s;
  picture::ReadError err;
  const std::string head = "screen 4x2, window 2,1-4,2, attribute 1F, cursor 3,2, shape 06-07";
  const std::string rows =
      "\ntext:\n  1 |abcd|\n  2 |efgh|\nattributes:\n  1 |07070707|\n"
      "  2 |07070707|\n";
  ASSERT_TRUE(read_back(head + ", code page 852" + rows, &s, &err)) << err.message;
  EXPECT_EQ(s.win_left, 2);
  EXPECT_EQ(s.cursor_x, 3);
  EXPECT_EQ(s.cursor_y, 2);
  EXPECT_EQ(s.shape_start, 0x06u);
  EXPECT_EQ(s.shape_end, 0x07u);
  // The cursor stands on window column 3 of row 2: screen cell 4,2, reversed in ANSI.
  EXPECT_NE(picture::ansi(s).find(";7mh"), std::string::npos) << picture::ansi(s);
}

}  // namespace
}  // namespace textui
