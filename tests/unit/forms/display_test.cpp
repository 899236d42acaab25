// Form display and field access: showing and hiding, drawing fields, finding them by name,
// reading and setting values, flags, choices and the change callback.
#include <textui/forms.h>
#include <cstring>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <textui/console.h>

#include "forms_test_support.h"

namespace textui {
namespace {

// A screen of letters, so that every cell a form covers or restores shows.
HeadlessConfig patterned() {
  HeadlessConfig cfg;
  for (int r = 0; r < 25; ++r) {
    std::string row;
    // The letters run diagonally: 0-based row r and column c hold letter (r + c) % 26. Screen
    // column 3 of row 2 is r = 1, c = 2, sum 3, a 'd'. Neighbouring cells differ in both
    // directions, so a restore that is off by one row or column is noticed.
    for (int c = 0; c < 80; ++c) row += static_cast<char>('a' + (r + c) % 26);
    cfg.screen.push_back(row);
  }
  return cfg;
}

// Fields: 1 text "Name:", 2 long "n" = 42, 3 choice "plan" = entry 2 of 3, 4 hidden string
// "pin" = "abcd", 5 protected long "lock", 6 string "N" (a second "n"), 7 a long without a
// name. The interior starts at screen column x + 1, row y + 1.
FormFile small_form() {
  FormFile f;
  f.width = 20;
  f.height = 5;
  f.title = "Hi";
  // at() takes the column and row inside the frame, counted from 1; set() writes a number of the
  // given size at a byte offset of the field's record. Offset 36 gives the label the frame's 0x30,
  // while fields that leave it alone are drawn in 0x1E.
  f.fields.push_back(text_field("Name:", 6).at(1, 1).set(36, 0x30, 1));
  f.fields.push_back(long_field("n", 3, 42).at(8, 1));
  f.fields.push_back(choice_field("plan", 5, 2, 3, "Basic|Plus|Premium").at(1, 2));
  f.fields.push_back(
      string_field("pin", 4).at(8, 2).set(38, FF_HIDDEN, 1).set(17, 1, 1).raw("abcd"));
  f.fields.push_back(long_field("lock", 3, 1).at(13, 3).set(38, FF_PROTECTED, 1));
  f.fields.push_back(string_field("N", 3).at(16, 3));
  f.fields.push_back(long_field("", 1, 0).at(1, 3));
  return f;
}

// The attribute strings hold two hex digits per cell. "Name:" stands at the right of its 6 cells,
// " 42" in columns 8 to 10, and the long without a name shows its 0. The pin's four cells are
// blanks in 11: the background 1 of 1E is used as foreground too.
Picture small_form_picture() {
  return Picture{{"┌──────┤ Hi ├──────┐", "│ Name:  42        │", "│Plus              │",
                  "│0             1   │", "└──────────────────┘"},
                 {rep("30", 9) + "3F3F" + rep("30", 9),
                  "30" + rep("30", 6) + "30" + rep("1E", 3) + rep("30", 8) + "30",
                  "30" + rep("1E", 5) + "3030" + rep("11", 4) + rep("30", 7) + "30",
                  std::string("30") + "1E" + rep("30", 11) + rep("1E", 6) + "30", rep("30", 20)}};
}

// The constructor loads the form but does not show it, so a test that reads field cells calls
// form_show first. The destructor frees the form even when a failed ASSERT leaves the test body
// early.
struct Shown {
  Form form;
  Shown() {
    testing_reset_program_state(patterned());
    EXPECT_EQ(load_bytes(&form, small_form().bytes()), 0);
  }
  ~Shown() { form_free(&form); }
};

TEST(FormShow, DrawsFrameTitleAndFieldsAndHideRestores) {
  Shown s;
  // Window, attribute and cursor get recognisable values before the picture is taken: form_show
  // has to leave them as they are, and a leaked drawing colour or cursor position would differ
  // from 0x4A and 7, 9.
  screen_set_window(1, 1, 80, 25);
  screen_set_attr(0x4A);
  screen_gotoxy(7, 9);
  const Picture before = picture(1, 1, 80, 25);
  ASSERT_EQ(form_show(&s.form, 3, 2), 0);
  EXPECT_EQ(s.form.state, FORM_SHOWN);
  EXPECT_EQ(s.form.column, 3);
  EXPECT_EQ(s.form.row, 2);
  EXPECT_EQ(picture(3, 2, 20, 5), small_form_picture());
  const ScreenState st = screen_state();
  EXPECT_EQ(st.attr, 0x4A);
  EXPECT_EQ(st.cursor_x, 7);
  EXPECT_EQ(st.cursor_y, 9);
  EXPECT_EQ(st.win_right, 80);
  // The refusal must come before any cells are saved or drawn. A second save would capture the
  // form's own cells, and form_hide would then put those back instead of the letters.
  EXPECT_EQ(form_show(&s.form, 1, 1), 1) << "already shown";
  EXPECT_EQ(picture(3, 2, 20, 5), small_form_picture());
  ASSERT_EQ(form_hide(&s.form), 0);
  EXPECT_EQ(s.form.state, FORM_LOADED);
  EXPECT_EQ(s.form.saved_cells, nullptr);
  EXPECT_EQ(picture(1, 1, 80, 25), before);
  EXPECT_EQ(form_hide(&s.form), 1) << "only loaded";
}

TEST(FormShow, FitsTheActiveWindowSize) {
  testing_reset_program_state(patterned());
  struct Case {
    std::uint8_t width, height;
    int x, y;
    std::int16_t result;
  };
  // The last column is x + width - 1 and the last row y + height - 1. 80 wide fits at column 1 and
  // ends in 81 at column 2; 24 high ends in row 25 at row 2 and in 26 at row 3; 10 x 5 at 71, 21
  // ends exactly at 80, 25. Positions below 1 are refused.
  const Case cases[] = {
      {80, 5, 1, 1, 0}, {80, 5, 2, 1, 1}, {10, 24, 1, 2, 0},  {10, 24, 1, 3, 1},
      {10, 5, 0, 1, 1}, {10, 5, 1, 0, 1}, {10, 5, 71, 21, 0}, {255, 5, 1, 1, 1},
  };
  const Picture blank = picture(1, 1, 80, 25);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.x) + "," + std::to_string(c.y));
    FormFile file;
    file.width = c.width;
    file.height = c.height;
    Form form;
    ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
    EXPECT_EQ(form_show(&form, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)),
              c.result);
    if (c.result != 0) {
      EXPECT_EQ(form.state, FORM_LOADED);
      EXPECT_EQ(form.saved_cells, nullptr);
      EXPECT_EQ(picture(1, 1, 80, 25), blank);
    }
    form_free(&form);
    EXPECT_EQ(picture(1, 1, 80, 25), blank) << "form_free puts a shown form's cells back";
  }
  // A smaller window bounds the size, the position stays absolute.
  FormFile file;
  file.width = 30;
  file.height = 5;
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  // Columns 41 to 70 make a window 30 wide. At x = 2 the form would end in column 31 and is
  // refused, at x = 1 it ends in 30 and fits, although neither position lies inside the window
  // itself.
  screen_set_window(41, 1, 70, 25);
  EXPECT_EQ(form_show(&form, 2, 1), 1);
  ASSERT_EQ(form_show(&form, 1, 1), 0);
  EXPECT_EQ(screen_cell(1, 1).ch, 0xDA) << "drawn at the absolute column 1";
  EXPECT_EQ(screen_state().win_left, 41);
  form_free(&form);
}

TEST(FormShow, ZeroFieldsShowAnEmptyFrame) {
  testing_reset_program_state(patterned());
  FormFile file;
  file.width = 6;
  file.height = 3;
  // Border 2 draws double lines. With a height of 3 a single interior row of four blanks remains,
  // and frame and interior share the colour 0x1F.
  file.border = 2;
  file.colour = 0x1F;
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  ASSERT_EQ(form_show(&form, 1, 1), 0);
  EXPECT_EQ(picture(1, 1, 6, 3),
            (Picture{{"╔════╗", "║    ║", "╚════╝"}, {rep("1F", 6), rep("1F", 6), rep("1F", 6)}}));
  form_free(&form);
}

// The independently written sample, shown at 1, 1: field n starts at screen column col + 1,
// row row + 1; the hidden pin is a bar of blanks in attribute 0x11.
TEST(FormShow, SampleFieldsWhereItsReadmeSays) {
  // The due date depends on the local day. The clock stands at 22:13:20 UTC, so a zone two hours
  // ahead would already be in 15 November and the due date would come out a day later.
  setenv("TZ", "UTC", 1);
  tzset();
  HeadlessConfig cfg;
  cfg.clock_seconds = 1'700'000'000;  // 14 November 2023: the due date is tomorrow's
  testing_reset_program_state(cfg);
  Form form;
  ASSERT_EQ(form_load(&form, fixture("sample.CFO").c_str()), 0);
  ASSERT_EQ(form_show(&form, 1, 1), 0);
  const std::string b = "30", y = "1E", w = "1F";
  // The picture starts at 3, 2 and leaves out the frame, so cell 0 of a row is screen column 3.
  // Each attribute row adds up to 40 cells, for example 12 + 5 + 21 + 2 in the first. The due date
  // 11.15.23 has the month first.
  const Picture expected{
      {"    Count:    -42                      7", "    Price:    1234.50                   ",
       "     Name:  Ada                         ", "                                        ",
       "     Born:  01.03.92                    ", "      Due:  11.15.23                    ",
       "   Member:  YES                         ", "     Plan:  Plus                        ",
       "                                        "},
      {rep(b, 12) + rep(y, 5) + rep(b, 21) + rep(y, 2), rep(b, 12) + rep(y, 9) + rep(b, 19),
       rep(b, 12) + rep(w, 20) + rep(b, 8), rep(b, 12) + rep(w, 12) + rep(b, 16),
       rep(b, 12) + rep(y, 8) + rep(b, 20), rep(b, 12) + rep(y, 8) + rep(b, 20),
       rep(b, 12) + rep(y, 3) + rep(b, 25), rep(b, 12) + rep(y, 10) + rep(b, 18),
       rep(b, 12) + rep("11", 4) + rep(b, 24)}};
  EXPECT_EQ(picture(3, 2, 40, 9), expected);
  form_free(&form);
}

TEST(FormAccess, ValuesSetWhileLoadedAreDrawnAtShow) {
  Shown s;
  FieldValue v{};
  v.as_long = 7;
  ASSERT_EQ(form_set_value(&s.form, 2, &v), 0);
  const Picture untouched = picture(3, 2, 20, 5);
  EXPECT_EQ(untouched.text[0].substr(0, 3), "def") << "nothing drawn while only loaded";
  ASSERT_EQ(form_show(&s.form, 3, 2), 0);
  EXPECT_EQ(picture(11, 3, 3, 1), (Picture{{"  7"}, {"1E1E1E"}}));
}

TEST(FormAccess, FindFieldByName) {
  Shown s;
  std::int16_t out = -5;
  struct Case {
    const char* name;
    std::int16_t number;
  };
  // Case is ignored and the whole name has to match. "n" and "N" both give 2, the first of the two
  // fields so named. An empty name finds nothing although field 7 has one, and a miss stores 0 in
  // out as well as returning it.
  const Case cases[] = {{"PLAN", 3}, {"plan", 3}, {"Plan", 3},  {"n", 2},   {"N", 2},
                        {"", 0},     {"pla", 0},  {"plans", 0}, {"lock", 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(form_find_field(&s.form, c.name, &out), c.number) << '"' << c.name << '"';
    EXPECT_EQ(out, c.number);
  }
  EXPECT_EQ(form_find_field(&s.form, "pin", nullptr), 4);
  Form failed;
  Bytes bad = small_form().bytes();
  bad[0] = 'X';
  ASSERT_EQ(load_bytes(&failed, bad), 1);
  out = -5;
  EXPECT_EQ(form_find_field(&failed, "plan", &out), 0);
  EXPECT_EQ(out, -5) << "nothing stored for a form that is not loaded";
}

// The readers take a form they may not change, so a caller holding a const Form can read it.
TEST(FormAccess, ReadersWorkOnAConstForm) {
  Shown s;
  const Form& form = s.form;
  EXPECT_EQ(form_find_field(&form, "plan", nullptr), 3);
  FieldValue v{};
  EXPECT_EQ(form_get_value(&form, 2, &v), 0);
  EXPECT_EQ(v.as_long, 42);
  char buf[FORM_CHOICE_BUFFER];
  EXPECT_EQ(form_get_choice(&form, 3, buf), 0);
  EXPECT_STREQ(buf, "Plus");
}

TEST(FormAccess, GetAndSetByType) {
  Shown s;
  ASSERT_EQ(form_show(&s.form, 3, 2), 0);
  FieldValue v{};
  EXPECT_EQ(form_get_value(&s.form, 2, &v), 0);
  EXPECT_EQ(v.as_long, 42);
  // The value has to fit the field's three cells, sign included: 1000 needs four and is refused,
  // -99 needs exactly three. A refused value is not stored.
  v.as_long = 1000;
  EXPECT_EQ(form_set_value(&s.form, 2, &v), 1) << "width 3";
  v.as_long = -99;
  EXPECT_EQ(form_set_value(&s.form, 2, &v), 0);
  EXPECT_EQ(picture(11, 3, 3, 1).text[0], "-99");
  // Choice entries count from 1, so 3 is "Premium", cut to the field's 5 cells when drawn, and 4
  // lies past the last entry.
  v.as_byte = 3;
  EXPECT_EQ(form_set_value(&s.form, 3, &v), 0);
  EXPECT_EQ(picture(4, 4, 5, 1).text[0], "Premi");
  v.as_byte = 4;
  EXPECT_EQ(form_set_value(&s.form, 3, &v), 1) << "3 entries";
  // For a string field the caller supplies the buffer, and form_get_value writes the text there.
  // The pin is hidden, which affects how it is drawn but not whether it can be read.
  char buf[FORM_CHOICE_BUFFER] = "";
  v.as_text = buf;
  EXPECT_EQ(form_get_value(&s.form, 4, &v), 0);
  EXPECT_STREQ(buf, "abcd");
  // A text field: read as success with the holder untouched, set refused.
  v.as_long = 1234;
  EXPECT_EQ(form_get_value(&s.form, 1, &v), 0);
  EXPECT_EQ(v.as_long, 1234);
  EXPECT_EQ(form_set_value(&s.form, 1, &v), 1);
  // Field numbers run from 1 to 7 here while form.fields is indexed from 0, so 0, -1 and 8 are the
  // nearest numbers outside and each accessor has to refuse them before indexing.
  for (std::int16_t n : {0, -1, 8}) {
    EXPECT_EQ(form_get_value(&s.form, n, &v), 1) << n;
    EXPECT_EQ(form_set_value(&s.form, n, &v), 1) << n;
    EXPECT_EQ(form_set_attr(&s.form, n, FA_SET_A), 1) << n;
    EXPECT_EQ(form_get_choice(&s.form, n, buf), 1) << n;
  }
}

TEST(FormAccess, MessageOfTwentyOneCharacters) {
  testing_reset_program_state();
  // The text is exactly 21 characters long: it fills the first field to its last cell and is one
  // too long for the second, whose value stays empty after the refusal.
  char text[] = "No sub-menu available";
  FieldValue v{};
  v.as_text = text;
  FormFile file;
  file.width = 30;
  file.fields.push_back(string_field("message", 21).at(2, 1));
  file.fields.push_back(string_field("short", 20).at(2, 2));
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  ASSERT_EQ(form_show(&form, 1, 1), 0);
  EXPECT_EQ(form_set_value(&form, 2, &v), 1) << "width 20";
  EXPECT_STREQ(form.fields[1]->value.as_text, "");
  EXPECT_EQ(form_set_value(&form, 1, &v), 0);
  EXPECT_EQ(picture(3, 2, 21, 1), (Picture{{text}, {rep("1E", 21)}}));
  // An empty text is a valid value. The redraw has to blank all 21 cells, or the tail of the
  // previous text would stay on the screen.
  text[0] = '\0';
  EXPECT_EQ(form_set_value(&form, 1, &v), 0);
  EXPECT_EQ(picture(3, 2, 21, 1).text[0], std::string(21, ' '));
  form_free(&form);
}

TEST(FormAccess, ProtectedFieldsRefuseValuesOnly) {
  Shown s;
  FieldValue v{};
  v.as_long = 5;
  // A refused read leaves the caller's holder alone: v keeps the 5 rather than taking the field's
  // 1.
  EXPECT_EQ(form_get_value(&s.form, 5, &v), 1);
  EXPECT_EQ(v.as_long, 5);
  EXPECT_EQ(form_set_value(&s.form, 5, &v), 1);
  EXPECT_EQ(form_set_attr(&s.form, 5, FA_SET_A), 0);
  EXPECT_EQ(s.form.fields[4]->flags, FF_PROTECTED | FF_APP_A);
  EXPECT_EQ(s.form.fields[4]->value.as_long, 1);
  // Protection is set straight in the flags here to show that form_get_choice, unlike
  // form_get_value, still answers for a protected field.
  s.form.fields[2]->flags |= FF_PROTECTED;
  char buf[FORM_CHOICE_BUFFER];
  EXPECT_EQ(form_get_choice(&s.form, 3, buf), 0);
  EXPECT_STREQ(buf, "Plus");
  EXPECT_EQ(form_get_choice(&s.form, 2, buf), 1) << "not a choice field";
  EXPECT_EQ(form_get_choice(&s.form, 1, buf), 1) << "a text field is refused too";
}

TEST(FormAccess, SetAttrOperations) {
  Shown s;
  struct Case {
    std::int16_t op;
    std::uint8_t before, after;
  };
  // Setting starts from 0 and clearing from 0xFF, so an operation that touched a second bit would
  // show either way. Operations run from 1 to 8; 0 and 9 are refused and leave 0x55 as it was.
  const Case cases[] = {
      {FA_SET_A, 0, FF_APP_A}, {FA_CLEAR_A, 0xFF, 0xFF & ~FF_APP_A},
      {FA_HIDE, 0, FF_HIDDEN}, {FA_SHOW, 0xFF, 0xFF & ~FF_HIDDEN},
      {FA_SET_B, 0, FF_APP_B}, {FA_CLEAR_B, 0xFF, 0xFF & ~FF_APP_B},
      {FA_SET_C, 0, FF_APP_C}, {FA_CLEAR_C, 0xFF, 0xFF & ~FF_APP_C},
      {0, 0x55, 0x55},         {9, 0x55, 0x55},
  };
  for (const Case& c : cases) {
    s.form.fields[1]->flags = c.before;
    EXPECT_EQ(form_set_attr(&s.form, 2, c.op), c.op >= 1 && c.op <= 8 ? 0 : 1) << c.op;
    EXPECT_EQ(s.form.fields[1]->flags, c.after) << "operation " << c.op;
  }
}

TEST(FormAccess, HideAndShowAFieldOnTheScreen) {
  Shown s;
  ASSERT_EQ(form_show(&s.form, 3, 2), 0);
  const Picture shown{{" 42"}, {"1E1E1E"}};
  ASSERT_EQ(picture(11, 3, 3, 1), shown);
  ASSERT_EQ(form_set_attr(&s.form, 2, FA_HIDE), 0);
  EXPECT_EQ(picture(11, 3, 3, 1), (Picture{{"   "}, {"111111"}})) << "blanks, not the digits";
  ASSERT_EQ(form_set_attr(&s.form, 2, FA_SHOW), 0);
  EXPECT_EQ(picture(11, 3, 3, 1), shown);
  s.form.fields[1]->colour = 0xCE;  // blink and a bright background bit: neither is copied
  ASSERT_EQ(form_set_attr(&s.form, 2, FA_HIDE), 0);
  // A hidden field uses its background, without the top bit, for both halves of the attribute:
  // 0xCE has background 0xC, which leaves 4 and gives 0x44.
  EXPECT_EQ(picture(11, 3, 3, 1).attrs[0], "444444");
}

std::int16_t g_calls = 0;
std::int32_t g_seen_stored = 0;
std::int16_t g_answer = 0;
// Reading the field from inside the callback shows whether the new value was stored before or
// after asking. An answer of 0 refuses, and any other, such as the 3 used below, accepts.
std::int16_t on_change(Form* form, std::int16_t field, const FieldValue* value) {
  ++g_calls;
  if (field == 2) g_seen_stored = form->fields[1]->value.as_long;
  (void)value;
  return g_answer;
}

TEST(FormAccess, ChangeCallbackMayRefuse) {
  Shown s;
  ASSERT_EQ(form_show(&s.form, 3, 2), 0);
  s.form.on_change = on_change;
  FieldValue v{};
  v.as_long = 9;
  g_answer = 0;
  EXPECT_EQ(form_set_value(&s.form, 2, &v), 1);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(s.form.fields[1]->value.as_long, 42);
  EXPECT_EQ(picture(11, 3, 3, 1).text[0], " 42");
  // The width check runs before the callback, so 1000 is turned down without a call and the count
  // stays at 1.
  v.as_long = 1000;
  EXPECT_EQ(form_set_value(&s.form, 2, &v), 1);
  EXPECT_EQ(g_calls, 1) << "an invalid value never reaches the callback";
  g_answer = 3;
  v.as_long = 9;
  EXPECT_EQ(form_set_value(&s.form, 2, &v), 0);
  EXPECT_EQ(g_seen_stored, 42) << "the old value stands while the callback runs";
  EXPECT_EQ(picture(11, 3, 3, 1).text[0], "  9");
  EXPECT_EQ(form_set_value(&s.form, 1, &v), 1) << "text field";
  EXPECT_EQ(g_calls, 3) << "consulted for the text field too";
}

// A change callback that lengthens the caller's text after validation passed it.
char g_caller_text[32];
// The new text is written into the very buffer that form_set_value was given. "ab" passes the
// check for width 3, and by the time the value is stored the buffer holds 22 characters, so the
// copy has to apply the width again and keeps "muc".
std::int16_t lengthen_text(Form*, std::int16_t, const FieldValue*) {
  std::strcpy(g_caller_text, "much longer than three");
  return 1;
}

TEST(FormAccess, TextLengthenedByTheCallbackIsCutToTheWidth) {
  Shown s;
  s.form.on_change = lengthen_text;
  std::strcpy(g_caller_text, "ab");
  FieldValue v{};
  v.as_text = g_caller_text;
  ASSERT_EQ(form_set_value(&s.form, 6, &v), 0);
  EXPECT_STREQ(s.form.fields[5]->value.as_text, "muc");
}

TEST(FormAccess, NotLoadedRefusesEverything) {
  testing_reset_program_state();
  Form form;
  Bytes bad = small_form().bytes();
  bad[22] = '4';
  ASSERT_EQ(load_bytes(&form, bad), 1);
  FieldValue v{};
  char buf[FORM_CHOICE_BUFFER];
  EXPECT_EQ(form_show(&form, 1, 1), 1);
  EXPECT_EQ(form_hide(&form), 1);
  EXPECT_EQ(form_get_value(&form, 1, &v), 1);
  EXPECT_EQ(form_set_value(&form, 1, &v), 1);
  EXPECT_EQ(form_set_attr(&form, 1, FA_SET_A), 1);
  EXPECT_EQ(form_get_choice(&form, 1, buf), 1);
  // This call returns no result; the test just needs it to come back when there are no fields to
  // draw.
  form_draw_field(&form, 0);
  form_free(&form);
  EXPECT_EQ(form.state, FORM_NOT_LOADED);
}

}  // namespace
}  // namespace textui
