// Popup menu: sizes and refusals, drawing, keys, option bits, mouse, show/hide.
#include <gtest/gtest.h>
#include <textui/menus.h>

#include <cstring>
#include <string>
#include <vector>

#include "menus_test_support.h"

namespace textui {
namespace {

// The callback is given nothing but the item number, so it reports through these globals, and a
// test must reset them before each run that counts calls.
std::int16_t g_help_item = 0;
int g_help_calls = 0;
void record_help(std::int16_t item) {
  g_help_item = item;
  ++g_help_calls;
  set_cursor_shape(CURSOR_INSERT);  // a callback may leave any shape behind
}

// A plain menu of the given items on the demonstration's colours.
std::int16_t plain_menu(PopupMenu* m, const char* const* items, std::uint8_t options,
                        std::uint8_t hot = 0, std::uint8_t border = FRAME_SINGLE) {
  // The menu keeps the items pointer, so the array must stay valid as long as the menu is used. A
  // hot attribute of 0 turns hot-key letters off, and the first character of an item is then shown
  // as text.
  return menu_init(m, "Menu", kMenuTitle, kMenuFrame, kMenuItem, kMenuCurrent, kMenuDisabled,
                   options, border, items, hot);
}

// Under the title "Menu" this list makes a menu of 12 x 7: the title needs 4 + 8 columns, more
// than the 5 + 4 of "Three", and five items need 5 + 2 rows.
const char* const kFive[] = {"One", "Two", "Three", "Four", "Five", nullptr};

// The width is the larger of title + 8 and longest item + 4, without the hot-key letter. Records
// gets 15 from both 7 + 8 and "Appointment", 11 + 4. Data Load needs 9 + 8 = 17 for its title but
// 19 + 4 = 23 for "Send data to remote".
TEST(PopupMenuInit, DemonstrationSizes) {
  start();
  DemoBar demo;
  EXPECT_EQ(demo.records.width, 15);
  EXPECT_EQ(demo.records.height, 8);
  EXPECT_EQ(demo.data_load.width, 23);
  EXPECT_EQ(demo.data_load.height, 4);
  EXPECT_EQ(DemoBar::init(&demo.records, "Records", kRecordsItems, kMenuHot), 0);
  // Without hot-key letters the first character counts: "AAppointment" is 12 wide.
  EXPECT_EQ(DemoBar::init(&demo.records, "Records", kRecordsItems, 0), 0);
  EXPECT_EQ(demo.records.width, 16);
}

// The size is worked out and stored even when the menu is refused. An item of 32 characters needs
// 36 columns and just fits, while one of 36 needs 40. The 32 items would need only 34 of the 40
// rows, so it is their number that is refused, and a single item is refused although 12 x 3 would
// fit.
TEST(PopupMenuInit, RefusalsStillFillTheRecord) {
  static const char* const one[] = {"Only", nullptr};
  static const char* const wide[] = {"123456789012345678901234567890123456", "x", nullptr};
  static const char* const fits[] = {"12345678901234567890123456789012", "x", nullptr};
  static std::vector<const char*> many(33, "item");
  many[32] = nullptr;  // 32 items
  static std::vector<const char*> most(32, "item");
  most[31] = nullptr;  // 31 items
  struct Case {
    const char* name;
    int screen_w, screen_h;
    const char* const* items;
    std::uint8_t border;
    std::int16_t result;
    std::int16_t width, height;
  };
  const Case cases[] = {
      {"fits exactly", 36, 25, fits, FRAME_SINGLE, 0, 36, 4},
      {"one column too wide", 36, 25, wide, FRAME_SINGLE, 1, 40, 4},
      {"one item", 80, 25, one, FRAME_SINGLE, 1, 12, 3},
      {"too tall", 80, 6, kFive, FRAME_SINGLE, 1, 12, 7},
      {"exactly as tall", 80, 7, kFive, FRAME_SINGLE, 0, 12, 7},
      {"border 0", 80, 25, kFive, 0, 1, 12, 7},
      {"border 3", 80, 25, kFive, FRAME_BLANK, 0, 12, 7},
      {"border 4", 80, 25, kFive, 4, 1, 12, 7},
      {"31 items", 80, 40, most.data(), FRAME_DOUBLE, 0, 12, 33},
      {"32 items", 80, 40, many.data(), FRAME_DOUBLE, 1, 12, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConfig cfg;
    cfg.width = c.screen_w;
    cfg.height = c.screen_h;
    start(cfg);
    const Picture before = picture();
    ScopedMenu m;
    // The pattern proves that menu_init sets the fields checked below even when it refuses. For x
    // and y this matters at the end of the scope too, because ScopedMenu's destructor hides the
    // menu unless both are 0.
    std::memset(static_cast<PopupMenu*>(&m), 0xA5, sizeof(PopupMenu));
    EXPECT_EQ(plain_menu(&m, c.items, MENU_END_ESC, 0, c.border), c.result);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    EXPECT_EQ(m.current, 1);
    // Item n has bit n - 1, and all 31 bits are set however many items the menu has.
    EXPECT_EQ(m.enabled, 0x7FFFFFFFu);
    EXPECT_EQ(m.saved, nullptr);
    EXPECT_EQ(m.help, nullptr);
    EXPECT_EQ(m.items, c.items);
    EXPECT_EQ(m.border, c.border);
    EXPECT_EQ(picture(), before);
  }
}

// A refused menu_init still fills the record, so the other calls have to refuse such a menu
// themselves. Item 32 has no bit in the mask, and even item 1 is refused here, because the menu as
// a whole is.
TEST(PopupMenuInit, MoreThan31ItemsAreRefusedEverywhere) {
  HeadlessConfig cfg;
  cfg.height = 40;
  auto& dev = start(cfg);
  std::vector<const char*> items(33, "item");
  items[32] = nullptr;
  ScopedMenu m;
  EXPECT_EQ(plain_menu(&m, items.data(), MENU_END_ESC), 1);
  const Picture before = picture();
  EXPECT_EQ(menu_show(&m, 1, 1), 1);
  EXPECT_EQ(m.saved, nullptr);
  EXPECT_EQ(menu_enable_item(&m, 32, 0), 1);
  EXPECT_EQ(menu_enable_item(&m, 1, 0), 1);
  EXPECT_EQ(m.enabled, 0x7FFFFFFFu);
  m.x = 1;  // even when made to look shown, it reads nothing
  m.y = 1;
  dev.script({{hkey(KC_ENTER)}});
  EXPECT_EQ(menu_run(&m), 0);
  EXPECT_EQ(dev.groups_left(), 1u);
  EXPECT_EQ(picture(), before);
}

// The first character of an item string is its key and is not shown; the matching letter in the
// text gets the hot colour. In "USUppliers" that is the second letter shown, so 5C comes one cell
// later than in the other rows. The highlighted row (1F) and the disabled row (57) show no hot
// letter at all.
TEST(PopupMenuDraw, RecordsMenuWithHotLettersAndADisabledItem) {
  start();
  DemoBar demo;
  ASSERT_EQ(menu_enable_item(&demo.records, 5, 0), 0);
  ASSERT_EQ(menu_show(&demo.records, 3, 2), 0);
  const Picture expected{{
                             "╔═╡ Records ╞═╗",
                             "║ Patient     ║",
                             "║ Staff       ║",
                             "║ Doctors     ║",
                             "║ SUppliers   ║",
                             "║ Appointment ║",
                             "║ Invoice     ║",
                             "╚═════════════╝",
                         },
                         {
                             "31313131" + rep("3E", 7) + "31313131",
                             "31" + rep("1F", 13) + "31",
                             "315F5C" + rep("5F", 11) + "31",
                             "315F5C" + rep("5F", 11) + "31",
                             "315F5F5C" + rep("5F", 10) + "31",
                             "31" + rep("57", 13) + "31",
                             "315F5C" + rep("5F", 11) + "31",
                             rep("31", 15),
                         }};
  EXPECT_EQ(picture(3, 2, 15, 8), expected);
  EXPECT_EQ(demo.records.x, 3);
  EXPECT_EQ(demo.records.y, 2);
}

TEST(PopupMenuDraw, WithoutHotAttrItemsShowWholeAndLettersDoNothing) {
  auto& dev = start();
  static const char* const items[] = {"PPatient", "SStaff", nullptr};
  ScopedMenu m;
  plain_menu(&m, items, MENU_END_ESC, 0);
  ASSERT_EQ(menu_show(&m, 1, 1), 0);
  EXPECT_EQ(screen_text_rows(1, 2, 12, 2),
            (std::vector<std::string>{"│ PPatient │", "│ SStaff   │"}));
  EXPECT_EQ(screen_attr_rows(1, 3, 12, 1), (std::vector<std::string>{"31" + rep("5F", 10) + "31"}));
  // Both letters must be ignored, so Enter returns item 1, which is still highlighted; a working
  // "s" would have given 2.
  dev.script({{hkey("s"), hkey("S"), hkey(KC_ENTER)}});
  EXPECT_EQ(menu_run(&m), 1);
}

// A letter matches in either case and ends the menu without Enter. Only the first item with that
// letter counts: when "AApple" is disabled, "a" does not go on to "AAvocado", and Enter returns
// item 2, where the highlight starts. The key need not occur in the text, as "XOpen" shows.
TEST(PopupMenuKeys, HotKeyLetters) {
  static const char* const dup[] = {"AApple", "BBanana", "AAvocado", "XOpen", nullptr};
  struct Case {
    const char* name;
    const char* const* items;
    int disable;  // 0: none
    std::vector<HeadlessEvent> keys;
    std::int16_t result;
  };
  const Case cases[] = {
      {"u chooses SUppliers", kRecordsItems, 0, {hkey("u")}, 4},
      {"U chooses SUppliers", kRecordsItems, 0, {hkey("U")}, 4},
      {"p chooses Patient", kRecordsItems, 0, {hkey("Down"), hkey("p")}, 1},
      {"letter of a disabled item is ignored", kRecordsItems, 3, {hkey("d"), hkey(KC_ENTER)}, 1},
      {"a letter without an item is ignored", kRecordsItems, 0, {hkey("z"), hkey(KC_ENTER)}, 1},
      {"duplicate letter: the first wins", dup, 0, {hkey("Down"), hkey("a")}, 1},
      {"duplicate letter, first disabled", dup, 1, {hkey("a"), hkey(KC_ENTER)}, 2},
      {"letter missing from the text", dup, 0, {hkey("x")}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& dev = start();
    ScopedMenu m;
    plain_menu(&m, c.items, MENU_END_ESC, kMenuHot);
    if (c.disable) menu_enable_item(&m, static_cast<std::int16_t>(c.disable), 0);
    ASSERT_EQ(menu_show(&m, 5, 5), 0);
    dev.script_group(c.keys);
    EXPECT_EQ(menu_run(&m), c.result);
    EXPECT_EQ(m.current, c.result);
    // The chosen item is drawn highlighted.
    EXPECT_EQ(screen_cell(m.x + 1, m.y + c.result).attr, kMenuCurrent);
  }
}

// Items 1, 3 and 4 are left. Three Downs go to 3, to 4 and then past item 5 round to 1; three Ups
// go to 4, 3 and 1. The grey keys move in the same way: 3, 1, 4.
TEST(PopupMenuKeys, UpDownSkipDisabledItemsAndWrap) {
  struct Case {
    std::vector<const char*> keys;
    std::int16_t result;
  };
  // Items 2 and 5 of five are disabled.
  const Case cases[] = {
      {{"Down"}, 3}, {{"Down", "Down"}, 4},   {{"Down", "Down", "Down"}, 1},
      {{"Up"}, 4},   {{"Up", "Up", "Up"}, 1}, {{"Grey-Down", "Grey-Up", "Grey-Up"}, 4},
  };
  for (const Case& c : cases) {
    auto& dev = start();
    ScopedMenu m;
    plain_menu(&m, kFive, 0);
    menu_enable_item(&m, 2, 0);
    menu_enable_item(&m, 5, 0);
    ASSERT_EQ(menu_show(&m, 1, 1), 0);
    std::vector<HeadlessEvent> group;
    std::string trace;
    for (const char* k : c.keys) {
      group.push_back(hkey(k));
      trace += std::string(k) + " ";
    }
    SCOPED_TRACE(trace);
    group.push_back(hkey(KC_ENTER));
    dev.script_group(group);
    EXPECT_EQ(menu_run(&m), c.result);
    // Exactly one item line is highlighted.
    int highlighted = 0;
    for (int item = 1; item <= 5; ++item)
      highlighted += screen_cell(2, 1 + item).attr == kMenuCurrent;
    EXPECT_EQ(highlighted, 1);
  }
}

// A key whose bit is set ends the menu with the negative of that bit, such as -32 for a function
// key. With the bit clear the key must not even move the highlight: it stays on item 2, where Down
// put it, and Enter returns 2.
TEST(PopupMenuKeys, OptionBitsOnAndOff) {
  struct Case {
    KeyCode key;
    std::uint8_t bit;
  };
  const Case cases[] = {
      {KC_ESC, MENU_END_ESC},   {KC_PGUP, MENU_END_PGUP},     {KC_PGDN, MENU_END_PGDN},
      {KC_LEFT, MENU_END_LEFT}, {KC_RIGHT, MENU_END_RIGHT},   {KC_F2, MENU_END_FKEY},
      {KC_F10, MENU_END_FKEY},  {KC_CTRL_C, MENU_END_CTRL_C}, {KC_GREY_PGDN, MENU_END_PGDN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(key_name(c.key));
    for (bool on : {true, false}) {
      SCOPED_TRACE(on ? "bit set" : "bit clear");
      auto& dev = start();
      ScopedMenu m;
      // Every other bit set, so only this key's bit decides.
      plain_menu(&m, kFive, static_cast<std::uint8_t>(on ? 0x7F : 0x7F & ~c.bit));
      ASSERT_EQ(menu_show(&m, 1, 1), 0);
      dev.script({{hkey("Down"), hkey(c.key), hkey(KC_ENTER)}});
      EXPECT_EQ(menu_run(&m), on ? -c.bit : 2);
    }
  }
}

// F11 and F12 count only on an enhanced keyboard. On a standard one they are ignored, as Shift-F11
// is on either case's evidence here, so the Esc behind them ends the menu with -1 and the last
// function key reads 0.
TEST(PopupMenuKeys, FunctionKeysAndLastFkey) {
  struct Case {
    bool enhanced;
    KeyCode key;
    std::int16_t result;
    std::int16_t fkey;
  };
  const Case cases[] = {
      {true, KC_F2, -32, 2},   {true, KC_F10, -32, 10},     {true, KC_F11, -32, 11},
      {true, KC_F12, -32, 12}, {false, KC_F10, -32, 10},    {false, KC_F11, -1, 0},
      {false, KC_F12, -1, 0},  {true, KC_SHIFT_F11, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(key_name(c.key) + (c.enhanced ? " enhanced" : " standard"));
    HeadlessConfig cfg;
    cfg.enhanced_keyboard = c.enhanced;
    auto& dev = start(cfg);
    ScopedMenu m;
    plain_menu(&m, kFive, MENU_END_ESC | MENU_END_FKEY);
    ASSERT_EQ(menu_show(&m, 1, 1), 0);
    dev.script({{hkey(c.key), hkey(KC_ESC)}});
    EXPECT_EQ(menu_run(&m), c.result);
    EXPECT_EQ(menu_last_fkey(), c.fkey);
  }
}

// The last function key is one value shared by all menus, not a field of the record. F2 in the
// first menu sets it to 2, and after the second menu has read its own keys it is 0 again.
TEST(PopupMenuKeys, LastFkeyIsClearedByTheNextEventOfAnyMenu) {
  auto& dev = start();
  ScopedMenu a, b;
  plain_menu(&a, kFive, MENU_END_FKEY);
  plain_menu(&b, kFive, MENU_END_ESC);
  ASSERT_EQ(menu_show(&a, 1, 1), 0);
  ASSERT_EQ(menu_show(&b, 20, 1), 0);
  dev.script({{hkey("F2")}, {hkey("Down"), hkey(KC_ENTER)}});
  EXPECT_EQ(menu_run(&a), -32);
  EXPECT_EQ(menu_last_fkey(), 2);
  EXPECT_EQ(menu_run(&b), 2);
  EXPECT_EQ(menu_last_fkey(), 0);
}

TEST(PopupMenuKeys, F1CallsHelpOrBeeps) {
  for (bool with_help : {true, false}) {
    SCOPED_TRACE(with_help ? "with help" : "without help");
    auto& dev = start();
    g_help_calls = 0;
    g_help_item = 0;
    ScopedMenu m;
    plain_menu(&m, kFive, MENU_END_ESC);
    if (with_help) {
      EXPECT_EQ(menu_set_help(&m, record_help), 0);
    }
    ASSERT_EQ(menu_show(&m, 1, 1), 0);
    // Two Downs put the highlight on item 3, the number the callback is given. Neither the help
    // nor the beep ends the menu, so Enter still returns 3.
    dev.script({{hkey("Down"), hkey("Down"), hkey("F1"), hkey(KC_ENTER)}});
    EXPECT_EQ(menu_run(&m), 3);
    EXPECT_EQ(g_help_calls, with_help ? 1 : 0);
    EXPECT_EQ(g_help_item, with_help ? 3 : 0);
    ASSERT_EQ(dev.beeps.size(), with_help ? 0u : 1u);
    if (!with_help) {
      EXPECT_EQ(dev.beeps[0].hz, 1000u);
      EXPECT_EQ(dev.beeps[0].ms, 50u);
    }
    // Hidden while it runs, hidden again after the callback, normal at the end.
    const auto& shapes = dev.cursor_shapes;
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes.back().start, 6);
    EXPECT_EQ(shapes.back().end, 7);
    EXPECT_EQ(shapes[shapes.size() - 2].start, 0x20);
    if (with_help) {
      ASSERT_GE(shapes.size(), 3u);
      EXPECT_EQ(shapes[shapes.size() - 3].start, 4);  // the callback's insert shape
    }
  }
}

TEST(PopupMenuKeys, AllItemsDisabled) {
  auto& dev = start();
  ScopedMenu m;
  plain_menu(&m, kRecordsItems, MENU_END_PGUP, kMenuHot);
  for (int i = 1; i <= 6; ++i) menu_enable_item(&m, static_cast<std::int16_t>(i), 0);
  ASSERT_EQ(menu_show(&m, 1, 1), 0);
  for (int item = 1; item <= 6; ++item)
    EXPECT_EQ(screen_attr_rows(2, 1 + item, 13, 1)[0], rep("57", 13)) << "item " << item;
  // Enter, Up, Down, letters and Esc (bit clear) are ignored; PgUp ends it.
  dev.script({{hkey(KC_ENTER), hkey("Up"), hkey("Down"), hkey("p"), hkey(KC_ESC), hkey("PgUp")}});
  // The result is the negative of MENU_END_PGUP. No row is drawn highlighted, yet current still
  // holds 1.
  EXPECT_EQ(menu_run(&m), -2);
  EXPECT_EQ(m.current, 1);
  for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
    // Clicks count from 0, so this is column 4, row 3, the line of item 2. With no item left to
    // choose, either button ends the menu with -1 although the Esc bit is clear. While other items
    // are enabled, a left click on a disabled one is ignored.
    dev.script({{hclick(button, 3, 2)}});
    EXPECT_EQ(menu_run(&m), -1);
  }
  EXPECT_EQ(dev.cursor_shapes.back().start, 6);
}

TEST(PopupMenuEnable, DisablingTheHighlightedItemOfAShownMenu) {
  start();
  ScopedMenu m;
  static const char* const two[] = {"One", "Two", nullptr};
  plain_menu(&m, two, MENU_END_ESC);
  ASSERT_EQ(menu_show(&m, 1, 1), 0);
  // Items count from 1, so for two items both 0 and 3 are refused and the mask stays as it was.
  EXPECT_EQ(menu_enable_item(&m, 0, 0), 1);
  EXPECT_EQ(menu_enable_item(&m, 3, 0), 1);
  EXPECT_EQ(m.enabled, 0x7FFFFFFFu);
  // The menu is on the screen, so the highlight moves to item 2 and both rows are redrawn at once.
  ASSERT_EQ(menu_enable_item(&m, 1, 0), 0);
  EXPECT_EQ(m.current, 2);
  EXPECT_EQ(screen_attr_rows(2, 2, 10, 2),
            (std::vector<std::string>{rep("57", 10), rep("1F", 10)}));
  // No enabled item is left to move to, so current stays at 2 and its row only loses the
  // highlight.
  ASSERT_EQ(menu_enable_item(&m, 2, 0), 0);
  EXPECT_EQ(m.current, 2);
  EXPECT_EQ(screen_attr_rows(2, 2, 10, 2),
            (std::vector<std::string>{rep("57", 10), rep("57", 10)}));
  // Item 1 is now the only one that can be chosen, so enabling it also brings the highlight back
  // to it.
  ASSERT_EQ(menu_enable_item(&m, 1, 1), 0);
  EXPECT_EQ(m.current, 1);
  EXPECT_EQ(screen_attr_rows(2, 2, 10, 2),
            (std::vector<std::string>{rep("1F", 10), rep("57", 10)}));
  EXPECT_EQ(m.enabled, 0x7FFFFFFDu);  // only bit 1 of the mask changed
}

TEST(PopupMenuShow, ShowTwiceHideOnceRestoresExactly) {
  start();
  screen_set_attr(0x2A);
  screen_gotoxy(40, 12);
  const Picture before = picture();
  DemoBar demo;
  ASSERT_EQ(menu_show(&demo.records, 66, 18), 0);  // lower right corner: 80, 25
  Cell* first = demo.records.saved;
  // Showing again at the same place must succeed without saving again. A second save would take
  // the menu's own cells, and menu_hide would then put back the menu instead of the screen under
  // it.
  ASSERT_EQ(menu_show(&demo.records, 66, 18), 0);
  EXPECT_EQ(demo.records.saved, first);
  EXPECT_EQ(screen_attr(), 0x2A);
  EXPECT_EQ(screen_wherex(), 40);
  EXPECT_EQ(screen_wherey(), 12);
  ASSERT_EQ(menu_hide(&demo.records), 0);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(demo.records.saved, nullptr);
  EXPECT_EQ(demo.records.x, 0);
  EXPECT_EQ(demo.records.y, 0);
  EXPECT_EQ(menu_hide(&demo.records), 1);
  EXPECT_EQ(picture(), before);
}

TEST(PopupMenuShow, AShownMenuIsNotShownAtAnotherPlace) {
  start();
  const Picture before = picture();
  DemoBar demo;
  ASSERT_EQ(menu_show(&demo.records, 10, 5), 0);
  const Picture shown = picture();
  // The saved cells belong to the place at 10, 5, so another position is refused, while a repeat
  // at the same place gives 0.
  EXPECT_EQ(menu_show(&demo.records, 30, 7), 1);
  EXPECT_EQ(picture(), shown);
  EXPECT_EQ(demo.records.x, 10);
  EXPECT_EQ(demo.records.y, 5);
  ASSERT_EQ(menu_hide(&demo.records), 0);
  EXPECT_EQ(picture(), before);
}

// The last position that fits is column 66 and row 18, since 66 + 15 - 1 = 80 and 18 + 8 - 1 = 25.
// Column 67 and row 19 go one cell too far, and positions below 1 are refused.
TEST(PopupMenuShow, PositionsOffTheScreenAreRefused) {
  struct Case {
    std::int16_t x, y, result;
  };
  // The Records menu is 15 x 8 on 80 x 25.
  const Case cases[] = {{0, 1, 1},  {1, 0, 1},  {67, 1, 1}, {66, 1, 0},
                        {1, 19, 1}, {1, 18, 0}, {-5, 3, 1}, {66, 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    auto& dev = start();
    const Picture before = picture();
    DemoBar demo;
    EXPECT_EQ(menu_show(&demo.records, c.x, c.y), c.result);
    if (c.result == 1) {
      EXPECT_EQ(picture(), before);
      EXPECT_EQ(demo.records.x, 0);
      EXPECT_EQ(demo.records.saved, nullptr);
      dev.script({{hkey(KC_ENTER)}});
      EXPECT_EQ(menu_run(&demo.records), 0);
      EXPECT_EQ(dev.groups_left(), 1u);
    } else {
      menu_hide(&demo.records);
      EXPECT_EQ(picture(), before);
    }
  }
}

// Clicks count cells from 0 but the menu's position counts from 1, so item n is on click row 4 + n
// and the inside of the frame spans click columns 10 to 22. Item 4 is therefore row 8, and columns
// 9 and 23 are the frame.
TEST(PopupMenuMouse, HitsInsideTheFrameOnly) {
  struct Case {
    const char* name;
    int button, col, row;  // 0-based cell
    std::int16_t result;
  };
  // Records at (10, 5): frame columns 10-24, rows 5-12; item 5 disabled; item 2 current,
  // so misses (on item 3's row where they can) end with item 2.
  const Case cases[] = {
      {"first interior cell", MOUSE_BUTTON_LEFT, 10, 5, 1},
      {"last interior cell", MOUSE_BUTTON_LEFT, 22, 10, 6},
      {"item 4", MOUSE_BUTTON_LEFT, 15, 8, 4},
      {"left frame", MOUSE_BUTTON_LEFT, 9, 7, 2},
      {"right frame", MOUSE_BUTTON_LEFT, 23, 7, 2},
      {"title line", MOUSE_BUTTON_LEFT, 15, 4, 2},
      {"bottom frame", MOUSE_BUTTON_LEFT, 15, 11, 2},
      {"outside", MOUSE_BUTTON_LEFT, 40, 7, 2},
      {"disabled item", MOUSE_BUTTON_LEFT, 15, 9, 2},
      {"right click, Esc bit clear", MOUSE_BUTTON_RIGHT, 15, 8, -1},
      {"right click outside", MOUSE_BUTTON_RIGHT, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& dev = start();
    DemoBar demo;
    // This clears the Esc bit. A right click ends the menu with -1 all the same, unlike the Esc
    // key, which needs its bit.
    demo.records.options = 0;
    menu_enable_item(&demo.records, 5, 0);
    ASSERT_EQ(menu_show(&demo.records, 10, 5), 0);
    // Down makes item 2 current. A hit ends the menu at the click; after a miss the menu waits
    // again and Enter returns 2.
    dev.script({{hkey("Down")}, {hclick(c.button, c.col, c.row)}, {hkey(KC_ENTER)}});
    EXPECT_EQ(menu_run(&demo.records), c.result);
    if (c.result > 0) {
      EXPECT_EQ(demo.records.current, c.result);
    }
  }
}

TEST(PopupMenuRun, NotShownReadsNothing) {
  auto& dev = start();
  DemoBar demo;
  dev.script({{hkey(KC_ENTER)}});
  EXPECT_EQ(menu_run(&demo.records), 0);
  EXPECT_EQ(dev.groups_left(), 1u);
  // The count of waits shows that menu_run returned before it asked for input at all, not just
  // without using the key.
  EXPECT_EQ(dev.waits, 0);
}

}  // namespace
}  // namespace textui
