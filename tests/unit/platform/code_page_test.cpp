// Code pages: the tables both ways, the active page, and text both ways.
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>
#include <textui/platform/device.h>

#include <string>

namespace textui {
namespace {

// Starts at 1 because byte 0 shows as a space, and a space comes back as 0x20. Byte 0 would then
// break the rule below, which allows a different byte only from 0x80 up.
TEST(CodePage, EveryDefinedByteOfEveryPageRoundTrips) {
  for (int page : CODE_PAGES) {
    for (int b = 1; b < 256; ++b) {
      const char32_t cp = code_page_glyph(page, static_cast<std::uint8_t>(b));
      // U+FFFD marks a byte the page leaves undefined, such as 0xD5 in 857. It has no way back, so
      // the assertion below would fail on it.
      if (cp == 0xFFFD) continue;
      std::uint8_t back = 0;
      ASSERT_TRUE(code_page_byte(page, cp, &back)) << page << " " << b;
      // A glyph a page shows twice (its own letter and 437's glyph of a control byte) comes
      // back as the letter.
      if (back != b) {
        // For example, 0x15 in page 850 shows §, which the page also holds as a character of its
        // own at 0xF5. The way back gives 0xF5, so b is 0x15 and back is 0xF5.
        EXPECT_LT(b, 0x20) << page << " " << b;
        EXPECT_GE(back, 0x80) << page << " " << b;
      }
    }
  }
}

TEST(CodePage, ControlBytesShow437GlyphsInEveryPage) {
  for (int page : CODE_PAGES) {
    EXPECT_EQ(code_page_glyph(page, 0x01), U'\u263A') << page;
    EXPECT_EQ(code_page_glyph(page, 0x1B), U'\u2190') << page;
    EXPECT_EQ(code_page_glyph(page, 0x7F), U'\u2302') << page;
    EXPECT_EQ(code_page_glyph(page, 0x00), U' ') << page;
  }
}

TEST(CodePage, KnownLettersPerPage) {
  struct G {
    int page;
    int byte;
    char32_t cp;
  };
  for (const G g : {G{437, 0x81, U'ü'}, G{850, 0xB5, U'Á'}, G{850, 0xF5, U'§'}, G{852, 0x9D, U'Ł'},
                    G{852, 0x88, U'ł'}, G{852, 0xA5, U'ą'}, G{857, 0x8D, U'ı'}, G{857, 0x98, U'İ'},
                    G{866, 0x80, U'А'}, G{866, 0xEF, U'я'}, G{737, 0x80, U'Α'}, G{737, 0xE0, U'ω'},
                    G{857, 0xD5, U'\uFFFD'}}) {
    EXPECT_EQ(static_cast<unsigned>(code_page_glyph(g.page, static_cast<std::uint8_t>(g.byte))),
              static_cast<unsigned>(g.cp))
        << g.page << " " << g.byte;
  }
  std::uint8_t b = 0;
  ASSERT_TRUE(code_page_byte(850, U'§', &b));
  EXPECT_EQ(b, 0xF5);  // the page's letter, not 437's glyph of 0x15
  ASSERT_TRUE(code_page_byte(437, U'§', &b));
  EXPECT_EQ(b, 0x15);
  // The look-alike works one way only: 0xE1 itself still shows ß, so β typed into page 437 reads
  // back as ß.
  ASSERT_TRUE(code_page_byte(437, U'β', &b));  // look-alike of sharp s
  EXPECT_EQ(b, 0xE1);
  // A marker value that shows a failed lookup leaves the caller's byte as it was.
  b = 0x55;
  EXPECT_FALSE(code_page_byte(437, U'Ł', &b));
  EXPECT_EQ(b, 0x55);
  // U+FFFD is also what undefined bytes of 857 return, so a plain search of the table for it would
  // find one. It has to be refused as a character.
  EXPECT_FALSE(code_page_byte(857, U'\uFFFD', &b));
  // 1252 is not among the provided pages, so even a plain 'A' has no byte there.
  EXPECT_FALSE(code_page_byte(1252, U'A', &b));
}

// A device that draws nothing and never blocks; it only counts how often it is told of a page
// change.
struct CountingDevice : Device {
  int changes = 0;
  int width() const override { return 80; }
  int height() const override { return 25; }
  void present() override {}
  void wait() override {}
  void code_page_changed() override { ++changes; }
};

TEST(CodePage, SelectTakesProvidedPagesAndTellsTheDevice) {
  CountingDevice dev;
  platform_install(&dev);
  EXPECT_EQ(code_page_active(), 437);
  EXPECT_TRUE(code_page_select(852));
  EXPECT_EQ(code_page_active(), 852);
  EXPECT_EQ(dev.changes, 1);
  EXPECT_TRUE(code_page_select(852));  // no change, nothing to repaint
  EXPECT_EQ(dev.changes, 1);
  EXPECT_FALSE(code_page_select(1252));
  EXPECT_EQ(code_page_active(), 852);
  EXPECT_EQ(dev.changes, 1);
  // The platform holds a pointer to dev, which lives on this stack frame. It must be taken out
  // before the function returns, or a later page change would call a dead object.
  platform_install(nullptr);
}

TEST(CodePage, TextBothWaysUnderTheActivePage) {
  // The active page is shared by the whole process, so the test sets it back to 437 here and again
  // at its end.
  code_page_reset_state();
  // Starting at 99 shows that to_page sets the count instead of adding to it: the calls below
  // leave 2, then 0, then 1.
  std::size_t missing = 99;
  // Page 437 has ü and ó but neither Ł nor ź, hence two question marks. The literal is split
  // before the d because a hex escape takes in every hex digit that follows, and \xA2d would be
  // read as one number.
  EXPECT_EQ(to_page("Müller, Łódź", &missing),
            "M\x81ller, ?\xA2"
            "d?");
  EXPECT_EQ(missing, 2u);
  ASSERT_TRUE(code_page_select(852));
  EXPECT_EQ(to_page("Müller, Łódź", &missing),
            "M\x81ller, \x9D\xA2"
            "d\xAB");
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(to_utf8("M\x81ller, \x9D\xA2"
                    "d\xAB"),
            "Müller, Łódź");
  EXPECT_EQ(to_page("a\xC3", &missing), "a?");  // a cut sequence counts as missing
  EXPECT_EQ(missing, 1u);
  ASSERT_TRUE(code_page_select(866));
  EXPECT_EQ(to_utf8(to_page("Иванов")), "Иванов");
  code_page_reset_state();
}

// The glyphs of 437's upper half each page lacks (the guide lists them).
TEST(CodePage, The437GlyphsEachPageLacks) {
  struct C {
    int page;
    const char* missing;
  };
  // The expected glyphs stand in the order of their 437 bytes, so the comparison fixes the order
  // as well as the set. In 850's list ₧ (0x9E) comes first, then ⌐ (0xA9), then ╡ (0xB5).
  for (const C c : {
           C{437, ""},
           C{850, "₧⌐╡╢╖╕╜╛╞╟╧╨╤╥╙╘╒╓╫╪▌▐αΓπΣστΦΘΩδ∞φε∩≡≥≤⌠⌡≈∙√ⁿ"},
           C{852, "àåêèïìÅæÆòûùÿ¢£¥₧ƒñÑªº¿⌐½¼¡╡╢╖╕╜╛╞╟╧╨╤╥╙╘╒╓╫╪▌▐αΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡≈∙·√ⁿ²"},
           C{857, "₧ƒ⌐╡╢╖╕╜╛╞╟╧╨╤╥╙╘╒╓╫╪▌▐αΓπΣστΦΘΩδ∞φε∩≡≥≤⌠⌡≈∙√ⁿ"},
           C{866, "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈ⁿ²"},
           C{737, "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»ßµ∞∩≡⌠⌡"},
       }) {
    EXPECT_EQ(code_page_missing_437(c.page), c.missing) << c.page;
  }
}

// Drawing glyphs: 437's bytes under 437, the page's own where it has them, the nearest
// otherwise; never a letter.
TEST(CodePage, DrawingGlyphsInEveryPage) {
  code_page_reset_state();
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(code_page_draw(static_cast<std::uint8_t>(b)), b) << "437 keeps every byte: " << b;
  for (int page : CODE_PAGES) {
    ASSERT_TRUE(code_page_select(page));
    // These bytes are 437's shades, lines and blocks, but other pages put letters on some of them:
    // 0xB5 is Á in 850. U+2500 to U+259F holds the box drawing and block characters, so a letter
    // drawn by mistake falls outside it.
    for (int b = 0xB0; b <= 0xDF; ++b) {
      const char32_t drawn = code_page_glyph(page, code_page_draw(static_cast<std::uint8_t>(b)));
      EXPECT_TRUE(drawn >= 0x2500 && drawn <= 0x259F) << page << " " << b;
    }
  }
  ASSERT_TRUE(code_page_select(850));
  // 437 has ╡ at 0xB5, which 850 lacks, so the nearest glyph with a double upright is drawn
  // instead.
  EXPECT_EQ(code_page_glyph(850, code_page_draw(0xB5)), U'╣');  // a double frame's title
  EXPECT_EQ(code_page_glyph(850, code_page_draw(0xC6)), U'╠');
  EXPECT_EQ(code_page_draw(0xC9), 0xC9);  // ╔ is the same byte in 850
  code_page_reset_state();
}

// The note for UTF-8 given to the byte interface: once, naming the first function, after
// the flush only.
TEST(CodePage, NoteOnUtf8TextOnceNamingTheFunction) {
  code_page_reset_state();
  // 0xC9 could open a two-byte UTF-8 sequence, but 0xCD is no continuation byte, so the text is
  // not taken for UTF-8 and nothing is left for the flush to say.
  code_page_note_text("screen_puts", "\xC9\xCD\xBB plain");
  ::testing::internal::CaptureStderr();
  code_page_note_flush();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "page bytes are no UTF-8";
  code_page_note_text("message_box", "Müller");
  code_page_note_text("popup_menu", "Łódź");
  ::testing::internal::CaptureStderr();
  // Both flushes run inside one capture, so a note repeated by the second would show up in the
  // same string.
  code_page_note_flush();
  code_page_note_flush();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("message_box was given UTF-8 text"), std::string::npos) << said;
  EXPECT_NE(said.find("to_page()"), std::string::npos) << said;
  EXPECT_EQ(said.find("popup_menu"), std::string::npos) << said;
  // Searches again from one past the first hit; finding nothing proves that the name appears once.
  EXPECT_EQ(said.find("message_box", said.find("message_box") + 1), std::string::npos) << said;
}

TEST(CodePage, Utf8MultibyteTellsUtf8FromPageBytes) {
  struct C {
    const char* text;
    bool multi;
  };
  // True needs well-formed UTF-8 with at least one sequence of several bytes, so plain and empty
  // text give false. EF BF BD is the valid encoding of U+FFFD itself and must not be mistaken for
  // a decoding error.
  for (const C c : {C{"plain", false}, C{"Müller", true}, C{"\xC9\xCD\xBB", false},
                    C{"M\x81ller", false}, C{"\xEF\xBF\xBD", true}, C{"", false}}) {
    EXPECT_EQ(utf8_multibyte(c.text), c.multi) << c.text;
  }
}

}  // namespace
}  // namespace textui
