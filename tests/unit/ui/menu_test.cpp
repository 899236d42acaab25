// Menus as data: hot-key markup, disabled items, actions and help with captures, the bar and
// its pull-down closed on request, and the screen given back when the objects end.
#include <textui/ui.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures.h"

namespace textui::ui {
namespace {

struct MarkupCase {
  const char* marked;
  const char* shown;  // the item's row inside the frame
  int hot_at;         // cell of the marked letter from the row's start, -1 for none
  const char* key;    // the key that chooses it
};

// GoogleTest finds this function through the argument's namespace and prints the marked text for a
// failing case instead of the struct's raw bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.marked; }

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, ShowsTheTextMarksTheLetterAndTheLetterChooses) {
  const MarkupCase& c = GetParam();
  auto& dev = start();
  // The second item sets the width: "Zebra crossing" is 14 characters, and a blank on each side
  // makes the row 16 cells. With the menu at 10,5 the frame takes column 10 and row 5, so the
  // first item's row starts at 11,6.
  auto menu = Menu::create("M", {{c.marked}, {"&Zebra crossing"}});
  ASSERT_TRUE(menu) << menu.why();
  dev.script({{hkey(c.key)}});
  auto chosen = menu->run(10, 5);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, Chosen{0});
  // The menu stays drawn after run() returns, which is why its row can still be read here.
  EXPECT_EQ(picture(11, 6, 16, 1).text[0], c.shown);
  const Theme theme;
  // The chosen item is highlighted; the marked letter shows on Zebra, and on this item
  // once the highlight has moved on.
  dev.script({{hkey("Down"), hkey("Esc")}});
  ASSERT_TRUE(menu->run(10, 5));
  const std::string attrs = picture(11, 6, 16, 1).attrs[0];
  for (int i = 0; i < 16; ++i) {
    // The row begins with a blank, so a letter at position hot_at of the text stands in cell
    // hot_at + 1: the C of "Fish & Chips" is at 7 and shows in cell 8.
    const std::uint8_t want = i == c.hot_at + 1 ? theme.menu_hot : theme.menu_item;
    // The attributes are a string of two hex digits per cell, so cell i starts at 2 * i.
    EXPECT_EQ(attrs.substr(static_cast<std::size_t>(2 * i), 2), hex(want)) << "cell " << i;
  }
}

// "&&" stands for one plain "&". The "é" case is chosen with Enter, which takes the first item
// because the highlight starts there. The names are made from the index because GoogleTest does
// not accept characters such as "&" in them.
INSTANTIATE_TEST_SUITE_P(Items, Markup,
                         ::testing::Values(MarkupCase{"&Open", " Open           ", 0, "o"},
                                           MarkupCase{"S&uppliers", " Suppliers      ", 1, "U"},
                                           MarkupCase{"Fish && &Chips", " Fish & Chips   ", 7, "c"},
                                           MarkupCase{"Caf&é", " Café           ", 3, "Enter"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// In "Ban&ana" the mark is on the second "a", while the letter first occurs earlier, so the item
// is refused.
TEST(MenuCreate, RefusesMarkupAndCountsWithTheTextAtFault) {
  start();
  const std::vector<std::pair<std::vector<Item>, const char*>> cases = {
      {{{"Ban&ana"}, {"x"}}, "\"Ban&ana\": the hot key is marked where its letter first occurs"},
      {{{"&a&b"}, {"x"}}, "\"&a&b\": two hot keys"},
      {{{"end&"}, {"x"}}, "\"end&\": \"&\" ends the text"},
      {{{"one"}}, "has 1 items: 2 to 31"},
  };
  for (const auto& [items, why] : cases) {
    auto menu = Menu::create("M", items);
    ASSERT_FALSE(menu) << why;
    EXPECT_NE(menu.why().find(why), std::string::npos) << menu.why();
  }
}

TEST(MenuRun, ActionsAndHelpCaptureStateAndDisabledItemsAreSkipped) {
  auto& dev = start();
  int opened = 0;
  std::vector<std::string> help_asked;
  // The actions hold the locals by reference, so those are declared before the menu and outlive
  // it. The action of the disabled item fails the test if it is ever run.
  auto menu =
      Menu::create("File", {{"&Open", [&] { ++opened; }, [&] { help_asked.push_back("open"); }},
                            {"&Save", [&] { ADD_FAILURE() << "disabled"; }, {}, false},
                            {"&Quit"}});
  ASSERT_TRUE(menu) << menu.why();
  const Picture before = picture();
  dev.script({{hkey("s"), hkey("F1"), hkey("Enter")}});
  auto chosen = menu->run(5, 5);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, Chosen{0}) << "s is disabled, F1 asks Open's help, Enter opens";
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(help_asked, std::vector<std::string>{"open"});
  // Down goes from Open past the disabled Save to Quit. Esc then gives an empty Chosen, which
  // differs from Chosen{0}, the first item.
  dev.script({{hkey("Down"), hkey("F1"), hkey("Esc")}});
  chosen = menu->run(5, 5);
  EXPECT_EQ(*chosen, Chosen{}) << "Esc";
  EXPECT_EQ(dev.beeps.size(), 1u) << "F1 on Quit, which has no help";
  ASSERT_TRUE(menu->enable(1, true));
  // Three items have the indexes 0 to 2, so 3 is refused.
  EXPECT_FALSE(menu->enable(3, true));
  EXPECT_FALSE(menu->run(79, 5)) << "does not fit there";
  menu = Menu::create("x", {{"a"}, {"b"}});  // the old one ends: its screen comes back
  EXPECT_EQ(picture(), before);
}

// The actions keep a reference to log, so the vector must outlive every bar made from these
// titles.
std::vector<Title> file_edit_help(std::vector<std::string>& log) {
  return {{"&File", {{"&New", [&] { log.push_back("new"); }}, {"&Quit"}}},
          {"&Edit", {{"&Copy"}, {"&Paste", [&] { log.push_back("paste"); }}}},
          {"&About", {}, [&] { log.push_back("about"); }, [&] { log.push_back("help"); }}};
}

TEST(MenuBarRun, ChoicesRunTheirActionsAndTheBarEndsWithTheScreenBack) {
  auto& dev = start();
  const Picture before = picture();
  std::vector<std::string> log;
  {
    // The bar lives in an inner block so that it has ended, and given back its rows, before the
    // final comparison with the first picture.
    auto bar = MenuBar::create(file_edit_help(log));
    ASSERT_TRUE(bar) << bar.why();
    dev.script({{hkey("e"), hkey("p")}});
    auto choice = bar->run();
    // There are two layers to test: the outer result tells whether run() worked, and the inner
    // optional is empty when the user left the bar with Esc.
    ASSERT_TRUE(choice && *choice);
    EXPECT_EQ((*choice)->title, 1u);
    EXPECT_EQ((*choice)->item, std::optional<std::size_t>{1});
    EXPECT_NE(screen_text_rows(1, 4, 0, 1)[0].find("Paste"), std::string::npos)
        << "the pull-down stays open after a choice";
    bar->close_pulldown();
    EXPECT_EQ(screen_text_rows(1, 4, 0, 1)[0], before.text[3]) << "closed on request";
    EXPECT_NE(screen_text_rows(1, 1, 0, 1)[0].find("About"), std::string::npos) << "bar drawn";
    // The bar resumes at Edit, the title chosen last, so one Right reaches About. F1 logs "help"
    // before Enter logs "about".
    dev.script({{hkey("Right"), hkey("F1"), hkey("Enter")}});
    choice = bar->run();
    ASSERT_TRUE(choice && *choice);
    EXPECT_EQ((*choice)->title, 2u) << "About, a title without a pull-down";
    EXPECT_FALSE((*choice)->item);
    dev.script({{hkey("Esc")}});
    choice = bar->run();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(*choice) << "Esc on the bar";
  }
  EXPECT_EQ(log, (std::vector<std::string>{"paste", "help", "about"}));
  EXPECT_EQ(picture(), before);
}

TEST(MenuBarRun, APullDownClosesBeforeTheActionWhenAsked) {
  auto& dev = start();
  const Picture before = picture();
  std::string under_pulldown;
  // The row is read inside the action, since only at that moment can a pull-down closed before the
  // action be told from one closed after it.
  std::vector<Title> titles = {
      {"&File", {{"&Edit", [&] { under_pulldown = screen_text_rows(1, 4, 0, 1)[0]; }}, {"&Quit"}}},
      {"&Help", {}}};
  auto bar = MenuBar::create(std::move(titles));
  ASSERT_TRUE(bar);
  dev.script({{hkey("f"), hkey("e")}});
  ASSERT_TRUE(bar->run(Pulldown::closes));
  EXPECT_EQ(under_pulldown, before.text[3]) << "the action sees the screen without it";
}

TEST(MenuBarCreate, RefusesCountsAndMarkup) {
  start();
  std::vector<std::string> log;
  EXPECT_FALSE(MenuBar::create({{"&One"}}));
  std::vector<Title> titles = file_edit_help(log);
  // Cutting Edit down to one item puts it below the minimum of two. The message names the title
  // without its "&".
  titles[1].items.resize(1);
  auto bar = MenuBar::create(std::move(titles));
  ASSERT_FALSE(bar);
  EXPECT_NE(bar.why().find("menu \"Edit\" has 1 items"), std::string::npos) << bar.why();
}

}  // namespace
}  // namespace textui::ui
