// Dialogs and windows with UTF-8 texts: each page's letters round trip through the screen, a
// character the page lacks shows as '?' and is counted, input comes back or is nothing after
// Esc, and every dialog gives the screen back.
#include <textui/platform/code_page.h>
#include <textui/ui.h>

#include <gtest/gtest.h>

#include <string>

#include "pictures.h"

namespace textui::ui {
namespace {

// lacking must hold exactly one character: the test expects one replacement and one '?' after the
// text.
struct PageCase {
  int page;
  const char* text;     // letters the page has
  const char* lacking;  // one it lacks
};

// GoogleTest prints the page number for a failing case instead of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.page; }

class PageText : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageText, RoundTripsThroughAWindowAndItsInput) {
  const PageCase& c = GetParam();
  auto& dev = start();
  ASSERT_TRUE(code_page_select(c.page));
  auto w = Window::open(1, 1, 40, 5, c.text);
  ASSERT_TRUE(w) << w.why();
  EXPECT_EQ(w.replaced(), 0u);
  Status printed = w->print(std::string(c.text) + c.lacking);
  EXPECT_EQ(printed.replaced(), 1u);
  // Lengths here are UTF-8 bytes, not columns: "Grüße" is 7 bytes, so 8 are compared, the last
  // being the '?'.
  EXPECT_EQ(screen_text_rows(2, 2, 0, 1)[0].substr(0, std::string(c.text).size() + 1),
            std::string(c.text) + "?");
  ASSERT_TRUE(w->move_to(1, 2));
  dev.script({{hkey("End"), hkey("Enter")}});
  auto typed = w->input(20, c.text);
  // Two layers: the outer result says whether input worked, the inner optional is empty after Esc.
  ASSERT_TRUE(typed && *typed);
  EXPECT_EQ(**typed, c.text);
}

// The page number is the test name, and names must be unique, so a second case for the same page
// would clash.
INSTANTIATE_TEST_SUITE_P(Pages, PageText,
                         ::testing::Values(PageCase{437, "Grüße", "Ł"}, PageCase{850, "Ñandú", "Ł"},
                                           PageCase{852, "Zażółć", "ñ"},
                                           PageCase{857, "İstanbul", "Ł"},
                                           PageCase{866, "Привет", "ü"},
                                           PageCase{737, "Καλημέρα", "ü"}),
                         [](const auto& info) { return std::to_string(info.param.page); });

TEST(Message, ShowsItsLinesUntilEnterAndGivesTheScreenBack) {
  auto& dev = start();
  const Picture before = picture();
  std::vector<std::string> seen;
  // The box is gone once message returns, so its rows are captured while it waits for a key. Its
  // width of 16 is the 12 letters of "Jan Kowalski", a space on each side and the frame.
  dev.on_wait = [&] { seen = screen_text_rows(33, 11, 16, 4); };
  dev.script({{hkey("Enter")}});
  Status s = message("Saved", "Jan Kowalski\nwas saved €");
  ASSERT_TRUE(s) << s.why();
  EXPECT_EQ(s.replaced(), 1u);
  EXPECT_EQ(seen, (std::vector<std::string>{"┌──┤ Saved ├───┐", "│ Jan Kowalski │",
                                            "│ was saved ?  │", "└──────────────┘"}))
      << "centred, the € the page lacks as ?";
  EXPECT_EQ(picture(), before);
  EXPECT_FALSE(message("x", std::string(24 * 2, '\n'))) << "more than 23 lines";
  EXPECT_NE(message("x", std::string(90, 'a')).why().find("line 1"), std::string::npos);
}

TEST(Confirm, YesNoAndAQuestionTooWide) {
  auto& dev = start();
  // The x answers nothing, so the first confirm goes on waiting until y; the n is left for the
  // second.
  dev.script({{hkey("x"), hkey("y")}, {hkey("n")}});
  auto yes = confirm("Quit? (y/n)");
  ASSERT_TRUE(yes);
  EXPECT_TRUE(*yes);
  // The dereferenced value is the answer no, while the next check is on the result itself, which
  // fails for a question too wide.
  EXPECT_FALSE(*confirm("Quit? (y/n)"));
  EXPECT_FALSE(confirm(std::string(80, 'q')));
}

TEST(InputLine, TextAfterEnterNothingAfterEsc) {
  auto& dev = start();
  const Picture before = picture();
  dev.script({{hkey("End"), hkey("!"), hkey("Enter")}, {hkey("Esc")}});
  auto name = input_line("Name", "Who?", 12, "Anna");
  ASSERT_TRUE(name) << name.why();
  EXPECT_EQ(*name, std::optional<std::string>("Anna!"));
  auto none = input_line("Name", "Who?", 12, "Anna");
  ASSERT_TRUE(none);
  // Esc is a success without a text, which keeps it apart from an error and from an empty entry.
  EXPECT_FALSE(*none);
  EXPECT_EQ(picture(), before);
  EXPECT_FALSE(input_line("Name", "Who?", 0));
}

TEST(Window, RefusesWhatDoesNotFitAndPutsTheScreenBack) {
  start();
  const Picture before = picture();
  EXPECT_FALSE(Window::open(70, 1, 20, 5));
  {
    // The inner block ends the window's life before the last comparison, since its destructor puts
    // the screen back.
    auto w = Window::open(1, 1, 20, 5, "Log");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->move_to(30, 1));
    EXPECT_FALSE(w->input(30)) << "wider than the line";
    // Inside the frame a row holds 18 characters, so 400 fill 22 rows and 4 cells of another. The
    // window has 3 rows inside, so the top one shows a full row only after scrolling.
    ASSERT_TRUE(w->print(std::string(400, 'x')));
    EXPECT_EQ(screen_text_rows(2, 2, 18, 1)[0], std::string(18, 'x')) << "wraps and scrolls";
  }
  EXPECT_EQ(picture(), before);
}

}  // namespace
}  // namespace textui::ui
