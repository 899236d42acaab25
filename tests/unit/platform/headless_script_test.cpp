/*
 * Checks how a headless run's script text becomes groups of key and click events, an optional
 * start screen, or an error with its line. Most tests pass text to headless_script_parse and
 * compare the groups as readable names, which parse_groups and names produce. Others look directly
 * at the start rows, the error fields and the size limits. read_text sends text through a stream
 * instead, so that both ways in can be held to the same results. Text and start rows depend on the
 * active code page, which is shared by the process, so a test that selects another page must reset
 * it.
 */
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>
#include <textui/platform/headless_script.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace textui {
namespace {

// A group as readable names: key names, or "click L 12,3" (1-based) for clicks.
std::vector<std::string> names(std::span<const HeadlessEvent> g) {
  std::vector<std::string> out;
  for (const HeadlessEvent& e : g) {
    if (e.kind == HeadlessEvent::Kind::key) {
      out.push_back(key_name(e.key));
    } else {
      // Events store cells from 0 and scripts count from 1, hence the added 1. Any button other
      // than the left one is shown as R.
      out.push_back(std::string("click ") + (e.button == MOUSE_BUTTON_LEFT ? "L " : "R ") +
                    std::to_string(e.col + 1) + "," + std::to_string(e.row + 1));
    }
  }
  return out;
}

using Groups = std::vector<std::vector<std::string>>;

Groups parse_groups(const std::string& text) {
  HeadlessScript s;
  HeadlessScriptError err;
  // An EXPECT and not an ASSERT, because GoogleTest's fatal assertions return without a value and
  // so cannot be used in a function that returns one.
  EXPECT_TRUE(headless_script_parse(text, 80, 25, &s, &err)) << err.line << ": " << err.message;
  Groups out;
  for (std::size_t k = 0; k < s.groups.size(); ++k) out.push_back(names(s.groups[k]));
  return out;
}

TEST(HeadlessScript, EachLineIsOneGroupAndWaitSplitsIt) {
  // Blank lines and lines with only a remark make no group at all, so the four groups come from
  // three lines, the last of them split by its wait.
  EXPECT_EQ(parse_groups("Down Enter\n\n# nothing\nF1  # help\nAlt-M wait Ctrl-End Grey-Up\n"),
            (Groups{{"Down", "Enter"}, {"F1"}, {"Alt-M"}, {"Ctrl-End", "Grey-Up"}}));
  // A wait closes the current group even when it is empty, while the end of a line closes one only
  // if it holds something. So "wait" gives one empty group, "Esc wait" gives just the Esc group,
  // and "wait wait" gives two empty ones.
  EXPECT_EQ(parse_groups("wait\nEsc wait\nwait wait\n"), (Groups{{}, {"Esc"}, {}, {}}));
}

TEST(HeadlessScript, TextIsTypedKeyByKey) {
  EXPECT_EQ(parse_groups("\"aB 1\" Enter\n"), (Groups{{"'a'", "'B'", "Space", "'1'", "Enter"}}));
  EXPECT_EQ(parse_groups(R"("say \"hi\" \\ # not a comment")"
                         "\n")[0]
                .size(),
            26u);
  EXPECT_EQ(parse_groups("\"\" x\n"), (Groups{{"'x'"}})) << "empty text types nothing";
  // Code page 437 characters given in UTF-8 are typed as their byte.
  HeadlessScript s;
  // Also shows that a caller may pass no error object.
  ASSERT_TRUE(headless_script_parse("\"\xC3\xA9\"\n", 80, 25, &s, nullptr));
  ASSERT_EQ(s.groups.size(), 1u);
  EXPECT_EQ(key_char(s.groups[0][0].key), 0x82);
}

// Text and start rows are in the active page; what it lacks is an error naming the page.
TEST(HeadlessScript, TextAndStartRowsFollowTheActivePage) {
  ASSERT_TRUE(code_page_select(852));
  HeadlessScript s;
  HeadlessScriptError err;
  ASSERT_TRUE(headless_script_parse("screen 07\n|Łó|\n\"ź\" Not-In-Page\n", 80, 25, &s, &err))
      << err.message;
  // Rows are kept as bytes of the active page, not as UTF-8: Ł is 0x9D and ó is 0xA2 in 852.
  EXPECT_EQ(s.screen, std::vector<std::string>{"\x9D\xA2"});
  EXPECT_EQ(names(s.groups[0]), (std::vector<std::string>{"0x00AB", "Not-In-Page"}));
  EXPECT_FALSE(headless_script_parse("\"Ж\"\n", 80, 25, &s, &err));
  EXPECT_EQ(err.message, "text: U+0416 is no character of code page 852");
  // Without this, later tests in the same process would parse under 852, and those that expect
  // bytes or messages of page 437 would fail.
  code_page_reset_state();
}

TEST(HeadlessScript, KeysByEveryNameKeyByNameKnows) {
  // Names match in any letter case, and a hex number is taken as a key code: 0x3B00 has F1's scan
  // code 0x3B in its high byte. The expected side shows the one spelling that key_name gives back.
  EXPECT_EQ(parse_groups("esc ENTER 0x3B00 'q' q Shift-F5 Ctrl-C PgDn\n"),
            (Groups{{"Esc", "Enter", "F1", "'q'", "'q'", "Shift-F5", "Ctrl-C", "PgDn"}}));
}

TEST(HeadlessScript, ClicksAreOneBasedCells) {
  // 80,25 is the last cell of the screen given to the parser, so both bounds are inclusive.
  EXPECT_EQ(parse_groups("click left 12,3 click RIGHT 80,25\nclick left 1,1\n"),
            (Groups{{"click L 12,3", "click R 80,25"}, {"click L 1,1"}}));
}

TEST(HeadlessScript, StartScreenRowsAndAttribute) {
  HeadlessScript s;
  HeadlessScriptError err;
  // A row runs from its first bar to its last, so the bar inside "ab|c" is content. The row number
  // before the first bar and the blanks after the last are dropped, but the blank between the bars
  // stays. The three escaped bytes are ═, which is 0xCD in page 437.
  const char* text =
      "# a start screen as a dump shows it\n"
      "screen 1e\n"
      "|ab|c|\n"
      "  2 |\xE2\x95\x90 |   \n"
      "Enter\n";
  ASSERT_TRUE(headless_script_parse(text, 10, 3, &s, &err)) << err.message;
  EXPECT_TRUE(s.has_screen);
  EXPECT_EQ(s.screen_attr, 0x1E);
  EXPECT_EQ(s.screen, (std::vector<std::string>{"ab|c", "\xCD "}));
  EXPECT_EQ(s.groups.size(), 1u);
}

TEST(HeadlessScript, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"Down\nDwn\n", 2, "unknown key name \"Dwn\""},
      {"\"open\n", 1, "closing quote"},
      {"\"a\"b\n", 1, "blank must follow"},
      {"\n\nclick middle 1,1\n", 3, "neither left nor right"},
      {"click left\n", 1, "click needs"},
      {"click left 12;3\n", 1, "COLUMN,ROW"},
      {"click left 81,1\n", 1, "outside the screen of 80 x 25"},
      {"click left 0,1\n", 1, "outside the screen"},
      {"click left 99999999,1\n", 1, "COLUMN,ROW"},
      {"screen 123\n", 1, "no hex byte"},
      {"screen\n", 1, "one attribute"},
      {"screen 07\nscreen 07\n", 2, "second start screen"},
      {"Enter screen 07\n", 1, "line of its own"},
      {"|row|\n", 1, "without a screen line"},
      {"screen 07\n|ok|\n\n|late|\n", 4, "without a screen line"},
      {"screen 07\n|\xFF|\n", 2, "malformed UTF-8"},
      {"\"\xE2\x82\xAC\"\n", 1, "U+20AC is no character of code page 437"},
  };
  for (const Case& c : cases) {
    HeadlessScript s;
    HeadlessScriptError err;
    EXPECT_FALSE(headless_script_parse(c.text, 80, 25, &s, &err)) << c.text;
    EXPECT_EQ(err.line, c.line) << c.text;
    EXPECT_NE(err.message.find(c.says), std::string::npos) << c.text << " -> " << err.message;
    // This holds even when good lines come before the fault: the Down ahead of "Dwn" is not handed
    // over either.
    EXPECT_TRUE(s.groups.empty() && s.screen.empty()) << "nothing kept from a faulty script";
  }
}

TEST(HeadlessScript, StartRowsMustFitTheScreen) {
  HeadlessScript s;
  HeadlessScriptError err;
  EXPECT_FALSE(
      headless_script_parse("screen 07\n|" + std::string(11, 'x') + "|\n", 10, 3, &s, &err));
  EXPECT_NE(err.message.find("wider than the screen's 10"), std::string::npos) << err.message;
  EXPECT_FALSE(headless_script_parse("screen 07\n|a|\n|b|\n|c|\n", 10, 2, &s, &err));
  EXPECT_EQ(err.line, 4);
  EXPECT_TRUE(
      headless_script_parse("screen 07\n|" + std::string(10, 'x') + "|\n", 10, 3, &s, &err));
}

// A script read from a stream, as a headless run reads its file.
bool read_text(const std::string& text, HeadlessScript* s, HeadlessScriptError* err,
               const HeadlessScriptLimits& limits) {
  // The stream is opened for reading only, so the cast does not lead to a write into the const
  // string. The size is passed along, so a NUL in the text does not end the stream early.
  std::FILE* in = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  EXPECT_NE(in, nullptr);
  const bool ok = headless_script_read(in, 80, 25, s, err, limits);
  std::fclose(in);
  return ok;
}

TEST(HeadlessScript, ReadLineByLineAsParsedAndBoundedByTheLimits) {
  struct Case {
    std::string text;
    int line;  // 0: accepted
    const char* says;
  };
  const HeadlessScriptLimits small{20, 8};
  const Case cases[] = {
      {"Down\nEnter\n", 0, ""},
      {"Down\r\nEnter", 0, ""},
      {"Down\n\"12345678\"\n", 2, "a line over 8 bytes"},
      {"Down\n\"123456\"\n", 0, ""},        // 8 bytes and its newline
      {"Down\nDown\nDown\nDown\n", 0, ""},  // 20 bytes
      {"Down\nDown\nDown\nDown\nx", 5, "the script is over 20 bytes"},
      {"Down\nDown\nDown\nDown\n\n", 5, "the script is over 20 bytes"},
      {std::string("a\0b\n", 4), 1, "unknown key name \"a\\x00b\""},
      {std::string(1000, 'x'), 1, "a line over 8 bytes"},
  };
  for (const Case& c : cases) {
    HeadlessScript parsed, read;
    HeadlessScriptError perr, rerr;
    const bool p = headless_script_parse(c.text, 80, 25, &parsed, &perr, small);
    const bool r = read_text(c.text, &read, &rerr, small);
    EXPECT_EQ(p, c.line == 0) << c.text << " -> " << perr.message;
    // The two ways in must agree on the result, the line and the exact message, for accepted
    // scripts as well as refused ones.
    EXPECT_EQ(r, p) << c.text;
    EXPECT_EQ(rerr.line, perr.line) << c.text;
    EXPECT_EQ(rerr.message, perr.message) << c.text;
    if (c.line != 0) {
      EXPECT_EQ(perr.line, c.line) << c.text;
      EXPECT_EQ(perr.message, c.says) << c.text;
    }
    // Fatal on purpose, since the loop below uses one index for both lists and would run past the
    // end of a shorter one.
    ASSERT_EQ(read.groups.size(), parsed.groups.size()) << c.text;
    for (std::size_t k = 0; k < read.groups.size(); ++k)
      EXPECT_EQ(names(read.groups[k]), names(parsed.groups[k])) << c.text;
  }
}

TEST(HeadlessScript, TheDefaultLimitsHoldALongTextOnALine) {
  // The two quotes count towards the line, so the longest text has 2 keys fewer than the limit:
  // 65534 for 65536 bytes. The x put in front below makes the line exactly one byte too long.
  const std::string text = "\"" + std::string(HEADLESS_LINE_MAX_BYTES - 2, 'a') + "\"\n";
  HeadlessScript s;
  HeadlessScriptError err;
  ASSERT_TRUE(read_text(text, &s, &err, {})) << err.message;
  EXPECT_EQ(s.groups[0].size(), HEADLESS_LINE_MAX_BYTES - 2);
  EXPECT_FALSE(read_text("x" + text, &s, &err, {}));
  EXPECT_EQ(err.message, "a line over 65536 bytes");
}

}  // namespace
}  // namespace textui
