// edit_line: every key of the editor on a field read back from the screen, insert mode across
// calls, and the paste flag; edit_line_until: the keys a caller names end the edit with the
// text kept, the start position and the character filter.
#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/platform/platform.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_names.h"
#include "pictures.h"
#include "testing.h"

namespace textui {
namespace {

using Group = std::vector<HeadlessEvent>;

// The codes form one group, so the editor gets them all from a single wait, as one burst.
Group keys(std::initializer_list<KeyCode> codes) {
  Group g;
  for (KeyCode k : codes) g.push_back(hkey(k));
  return g;
}

// The result is still one group and so one wait; to spread keys over several waits, list separate
// groups instead. The left side is taken by value, so extending it leaves the caller's group as it
// was.
Group operator+(Group a, const Group& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

EditBuffer make_buffer(int max_length, const std::string& text) {
  EditBuffer b{};
  b.max_length = static_cast<std::uint8_t>(max_length);
  // A value no case expects, so a result length that edit_line failed to write shows up as a
  // mismatch.
  b.result_length = 77;
  // The text is not cut to max_length, which lets a case hand 13 characters to a field of 10.
  // Copying one byte less than the array holds keeps the final zero that b{} put there.
  std::strncpy(b.text, text.c_str(), sizeof b.text - 1);
  return b;
}

// A 14x3 screen of dots; the field starts at column 2 of row 2.
struct EditCase {
  // Becomes the test name by way of PrintTo and CaseNamesFromPrint, so two cases must not differ
  // in punctuation alone: "Ctrl-M finishes like Enter" turns into Ctrl_M_finishes_like_Enter.
  const char* what;
  int max_length;
  std::string initial;
  std::vector<Group> groups;  // one group per wait
  // 255 after Esc, otherwise the length without trailing blanks: "a b  " gives 3, while "a b
  // z" gives 10 because its last position is filled.
  int result_length;
  std::string result;
  // The field is painted over its full length, with blanks behind the text, and the dots outside
  // it must survive. For "abc" in a field of 10 that is one dot, three letters, seven blanks and
  // three dots, 14 cells in all.
  std::string row;  // screen row 2 afterwards
  // Column 2 is position 0 of the field, so in a field of 10 the last position is column 11 and
  // the place behind it, where typing is ignored, is column 12.
  int cursor_x;     // where the cursor stays
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EditLine : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditLine, ResultScreenAndCursor) {
  const EditCase& c = GetParam();
  HeadlessDevice& dev = testing_reset_program_state(
      {.width = 14, .height = 3, .screen = {"..............", "..............", ".............."}});
  for (const Group& g : c.groups) dev.script_group(g);
  EditBuffer buf = make_buffer(c.max_length, c.initial);
  // The field begins wherever the cursor stands when edit_line is called.
  screen_gotoxy(2, 2);
  char* out = edit_line(&buf);
  EXPECT_EQ(out, buf.text) << c.what;
  EXPECT_EQ(buf.max_length, c.max_length) << c.what;
  EXPECT_EQ(int{buf.result_length}, c.result_length) << c.what;
  EXPECT_EQ(std::string(buf.text), c.result) << c.what;
  EXPECT_EQ(screen_text_rows(1, 2, 14, 1), std::vector<std::string>{c.row}) << c.what;
  EXPECT_EQ(screen_wherex(), c.cursor_x) << c.what;
  EXPECT_EQ(screen_wherey(), 2) << c.what;
  // A group left over means that a key before the last group already ended the edit, which the
  // text and the screen alone might not reveal.
  EXPECT_EQ(dev.groups_left(), 0u) << c.what << ": the editor ended early";
}

const KeyCode ENTER = KC_ENTER;
const KeyCode ESC = KC_ESC;
const KeyCode BS = KC_BACKSPACE;
Group typed(const char* s) { return htext(s); }
// In a field of 10, rights(10) brings the cursor exactly behind the last position, and rights(12)
// also shows that it goes no further.
Group rights(int n) {
  Group g;
  for (int i = 0; i < n; ++i) g.push_back(hkey(KC_RIGHT));
  return g;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditLine,
    ::testing::Values(
        EditCase{"Enter at once keeps the initial text", 10, "abc", {keys({ENTER})}, 3, "abc",
                 ".abc       ...", 2},
        EditCase{"trailing blanks are dropped, inner ones kept", 10, "a b  ", {keys({ENTER})},
                 3, "a b", ".a b       ...", 2},
        EditCase{"a filled last position gives the whole line", 10, "a b      z",
                 {keys({ENTER})}, 10, "a b      z", ".a b      z...", 2},
        EditCase{"Ctrl-End clears the line", 10, "abc", {keys({KC_RIGHT, KC_CTRL_END, ENTER})},
                 0, "", ".          ...", 2},
        EditCase{"grey Ctrl-End clears it too", 10, "abc", {keys({KC_GREY_CTRL_END, ENTER})},
                 0, "", ".          ...", 2},
        EditCase{"Esc gives 255 and an empty text", 10, "abc", {typed("xy") + keys({ESC})},
                 255, "", ".xyc       ...", 4},
        EditCase{"overwrite replaces at the cursor", 10, "abc",
                 {keys({KC_RIGHT}) + typed("XY") + keys({ENTER})}, 3, "aXY", ".aXY       ...",
                 5},
        EditCase{"insert moves the rest right", 10, "abd",
                 {keys({KC_RIGHT, KC_RIGHT, KC_INS}) + typed("c") + keys({ENTER})}, 4, "abcd",
                 ".abcd      ...", 5},
        EditCase{"insert drops the blank in the last position", 10, "abcdefghi",
                 {keys({KC_INS}) + typed("X") + keys({ENTER})}, 10, "Xabcdefghi",
                 ".Xabcdefghi...", 3},
        EditCase{"insert into a full field is ignored", 10, "abcdefghij",
                 {keys({KC_INS}) + typed("x") + keys({ENTER})}, 10, "abcdefghij",
                 ".abcdefghij...", 2},
        EditCase{"typing behind the last position is ignored", 10, "",
                 {typed("0123456789x") + keys({ENTER})}, 10, "0123456789", ".0123456789...",
                 12},
        EditCase{"Right stops behind the last position", 10, "abc",
                 {rights(12) + typed("x") + keys({ENTER})}, 3, "abc", ".abc       ...", 12},
        EditCase{"Backspace behind the last position deletes the last character", 10,
                 "0123456789", {rights(10) + keys({BS, ENTER})}, 9, "012345678",
                 ".012345678 ...", 11},
        EditCase{"Del behind the last position does nothing", 10, "0123456789",
                 {rights(10) + keys({KC_DEL, ENTER})}, 10, "0123456789", ".0123456789...",
                 12},
        EditCase{"Backspace moves the rest left", 10, "abcd",
                 {keys({KC_RIGHT, KC_RIGHT, BS, ENTER})}, 3, "acd", ".acd       ...", 3},
        EditCase{"Del moves the rest left", 10, "abcd", {keys({KC_RIGHT, KC_DEL, ENTER})}, 3,
                 "acd", ".acd       ...", 3},
        EditCase{"Left and Backspace at the start are ignored", 10, "abc",
                 {keys({KC_LEFT, BS}) + typed("X") + keys({ENTER})}, 3, "Xbc", ".Xbc       ...",
                 3},
        EditCase{"End with the first position filled goes to the second", 10, "a",
                 {keys({KC_END, ENTER})}, 1, "a", ".a         ...", 3},
        EditCase{"End on an empty field goes to the first", 10, "",
                 {keys({KC_RIGHT, KC_RIGHT, KC_END, ENTER})}, 0, "", ".          ...", 2},
        EditCase{"Home goes to the start", 10, "abc",
                 {keys({KC_END, KC_GREY_HOME}) + typed("X") + keys({ENTER})}, 3, "Xbc",
                 ".Xbc       ...", 3},
        EditCase{"an initial text longer than the field is cut", 10, "abcdefghijklm",
                 {keys({ENTER})}, 10, "abcdefghij", ".abcdefghij...", 2},
        EditCase{"keys with character 0, controls and clicks change nothing", 10, "abc",
                 {keys({KC_F1, 0x4500, KC_F12, KC_UP, KC_DOWN, KC_PGUP, KC_PGDN, KC_TAB,
                        0x1E01, KC_ALT_M}),
                  {hclick(MOUSE_BUTTON_LEFT, 3, 1)},
                  {hclick(MOUSE_BUTTON_RIGHT, 4, 1)},
                  typed("X") + keys({ENTER})},
                 3, "Xbc", ".Xbc       ...", 3},
        EditCase{"keypad Enter finishes like Enter", 10, "abc", {keys({KC_KP_ENTER})}, 3, "abc",
                 ".abc       ...", 2},
        EditCase{"Ctrl-M finishes like Enter", 10, "abc", {keys({0x320D})}, 3, "abc",
                 ".abc       ...", 2},
        EditCase{"characters 0x80 to 0xFF are accepted", 10, "",
                 {keys({0x0080, 0x00E9, 0x00FF, 0x00B0, ENTER})}, 4, "\x80\xE9\xFF\xB0",
                 ".ÇΘ\u00A0░      ...", 6},
        EditCase{"a field of one character", 1, "", {typed("ab") + keys({ENTER})}, 1, "a",
                 ".a............", 3},
        EditCase{"a field of no characters holds nothing", 0, "abc",
                 {typed("x") + keys({KC_DEL, BS, KC_END, ENTER})}, 0, "", "..............",
                 2}),
    CaseNamesFromPrint());
// clang-format on

TEST(EditLine, EnterWithoutChangesLeavesTheSecondCallsText) {
  // Only Enter writes back: the second call's text is the first call's result.
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 2});
  // The reset leaves the editor in overwrite mode, so "xy" replaces "ab" and the result is "xycd".
  dev.script({typed("xy") + keys({KC_ENTER})});
  EditBuffer buf = make_buffer(5, "abcd");
  edit_line(&buf);
  EXPECT_STREQ(buf.text, "xycd");
  dev.script({keys({KC_ESC})});
  // The second edit gets a row of its own, so what row 2 shows can come from nothing but the
  // buffer. Esc then empties the buffer, while the cells keep the "xycd" drawn from it.
  screen_gotoxy(1, 2);
  edit_line(&buf);
  EXPECT_EQ(buf.result_length, EDIT_ESCAPED);
  EXPECT_STREQ(buf.text, "");
  EXPECT_EQ(screen_text_rows(1, 2, 6, 1), std::vector<std::string>{"xycd  "});
}

TEST(EditLine, WritesInTheAttributeInsideTheWindow) {
  testing_reset_program_state({.width = 12, .height = 4});
  screen_set_window(3, 2, 12, 4);
  screen_set_attr(0x1E);
  // Relative to the window: column 2 of a window starting at column 3 is screen column 4, and row
  // 2 of one starting at row 2 is screen row 3. That is where "ab" is expected below.
  screen_gotoxy(2, 2);
  // The cast holds because the reset above has just installed a HeadlessDevice.
  HeadlessDevice& dev = static_cast<HeadlessDevice&>(platform_device());
  dev.script({typed("ab") + keys({KC_ENTER})});
  EditBuffer buf = make_buffer(4, "");
  edit_line(&buf);
  EXPECT_EQ(text_picture(),
            join_rows({"            ", "            ", "   ab       ", "            "}));
  // All four cells of the field take 1E, not just the two typed into: three cells of 07, four of
  // 1E and five of 07 make the 12 columns.
  EXPECT_EQ(attr_picture(), join_rows({"070707070707070707070707", "070707070707070707070707",
                                       "0707071E1E1E1E0707070707", "070707070707070707070707"}));
  const ScreenState st = screen_state();
  EXPECT_EQ(st.attr, 0x1E);
  EXPECT_EQ(st.win_left, 3);
  EXPECT_EQ(st.win_top, 2);
  EXPECT_EQ(st.win_right, 12);
  EXPECT_EQ(st.win_bottom, 4);
  // Again relative to the window: the field began at column 2 and two characters were typed.
  EXPECT_EQ(st.cursor_x, 4);
  EXPECT_EQ(st.cursor_y, 2);
}

TEST(EditLine, InsertModeOutlivesTheCallWithItsCursor) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 2});
  dev.script({keys({KC_INS, KC_ENTER})});
  EditBuffer buf = make_buffer(8, "abc");
  edit_line(&buf);
  // The normal shape at the start, the taller one at Ins, and the normal one again at Enter. The
  // shape goes back when the call ends although insert mode itself stays on.
  EXPECT_EQ(shape_log(dev.cursor_shapes), "6/7 4/7 6/7");

  // Emptied so that the next check sees the shapes of one call alone.
  dev.cursor_shapes.clear();
  dev.script({typed("x") + keys({KC_ENTER})});
  screen_gotoxy(1, 2);
  edit_line(&buf);
  EXPECT_STREQ(buf.text, "xabc");
  EXPECT_EQ(shape_log(dev.cursor_shapes), "4/7 6/7");

  dev.cursor_shapes.clear();
  // The call starts in insert mode with 4/7, the grey Ins key switches to overwrite with 6/7, and
  // Enter sets 6/7 once more. In overwrite mode "y" replaces the "x" inserted by the call before.
  dev.script({keys({KC_GREY_INS}) + typed("y") + keys({KC_ENTER})});
  edit_line(&buf);
  EXPECT_STREQ(buf.text, "yabc");  // overwrite again
  EXPECT_EQ(shape_log(dev.cursor_shapes), "4/7 6/7 6/7");
}

TEST(EditLine, EscSetsTheNormalCursorToo) {
  // A cursor other than the 6/7 of the test above shows that the shapes follow the device: 11/12
  // is what the edit starts with and returns to, and insert mode gets 8/12.
  HeadlessDevice& dev =
      testing_reset_program_state({.width = 20, .height = 2, .cursor_start = 11, .cursor_end = 12});
  dev.script({keys({KC_INS, KC_ESC})});
  EditBuffer buf = make_buffer(8, "abc");
  edit_line(&buf);
  EXPECT_EQ(shape_log(dev.cursor_shapes), "11/12 8/12 11/12");
}

// Records whether pastes were welcome each time the program blocked.
class PasteProbe : public HeadlessDevice {
 public:
  using HeadlessDevice::HeadlessDevice;
  std::vector<bool> welcome_at_wait;
  void wait() override {
    // Noted before the base class waits, so the value is the one in force as the program blocks,
    // not one set after the next group has come in.
    welcome_at_wait.push_back(kbd_paste_welcome());
    HeadlessDevice::wait();
  }
};

TEST(EditLine, WelcomesPastesOnlyWhileItWaits) {
  testing_reset_program_state();
  PasteProbe probe;
  // Must follow the reset, which installs a device of its own that this one replaces.
  platform_install(&probe);
  // Three groups, three waits: the first two belong to edit_line, which needs a second wait to get
  // its Enter, and the third to the plain get_event below. That gives true, true, false.
  probe.script({typed("a"), keys({KC_ENTER}), typed("b")});
  EditBuffer buf = make_buffer(8, "");
  EXPECT_FALSE(kbd_paste_welcome());
  edit_line(&buf);
  EXPECT_FALSE(kbd_paste_welcome());
  get_event(1);
  EXPECT_EQ(probe.welcome_at_wait, (std::vector<bool>{true, true, false}));
  // The probe is a local object, so the platform must let go of its pointer before the test
  // returns. The checks above are EXPECTs, so a failed one does not skip this line.
  platform_install(nullptr);
}

// --- edit_line_until

constexpr KeyCode kNamed[] = {KC_TAB, KC_SHIFT_TAB, KC_UP, KC_F10, KC_ESC, KEY_MOUSE_LEFT};

struct EndCase {
  const char* what;
  Group typed;
  // The code as get_event delivers it, not the entry of kNamed it matched: Ctrl-I ends the edit as
  // Tab does but is reported as 0x1709, while grey Up arrives already translated to KC_UP.
  KeyCode key;  // reported ending key
  // Counts from 0 at the start of the field: End on "abc" and two more letters give 5.
  int pos;
  std::string text;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class EditLineUntilEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(EditLineUntilEnds, WithTheTextKeptAndTheKeyAndCursorReported) {
  const EndCase& c = GetParam();
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 3});
  dev.script_group(c.typed);
  EditBuffer buf = make_buffer(8, "abc");
  EditLineOptions opt;
  // Enter is not in the list, yet the last case shows that it still ends the edit and is reported.
  // Esc is in it, and so keeps the text instead of discarding it.
  opt.end_keys = kNamed;
  opt.end_key_count = static_cast<int>(std::size(kNamed));
  EditLineEnd end{};
  screen_gotoxy(3, 2);
  EXPECT_EQ(edit_line_until(&buf, &opt, &end), buf.text);
  EXPECT_EQ(key_name(end.key), key_name(c.key));
  EXPECT_EQ(end.pos, c.pos);
  EXPECT_EQ(std::string(buf.text), c.text);
  // The true length even when Esc ended the edit; the 255 of edit_line belongs to an Esc that is
  // not among the named keys.
  EXPECT_EQ(int{buf.result_length}, static_cast<int>(c.text.size()));
  EXPECT_EQ(screen_wherex(), 3 + c.pos) << "the cursor stays where the key found it";
  EXPECT_EQ(dev.groups_left(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditLineUntilEnds,
    ::testing::Values(
        EndCase{"Tab ends after typing", keys({KC_END}) + htext("de") + keys({KC_TAB}), KC_TAB, 5,
                "abcde"},
        EndCase{"Ctrl-I ends as Tab, by its character", keys({KC_RIGHT, 0x1709}), 0x1709, 1,
                "abc"},
        EndCase{"Shift-Tab, by its scan code", keys({KC_SHIFT_TAB}), KC_SHIFT_TAB, 0, "abc"},
        EndCase{"grey Up ends as Up", keys({KC_RIGHT, KC_RIGHT, KC_GREY_UP}), KC_UP, 2, "abc"},
        EndCase{"F10", htext("X") + keys({KC_F10}), KC_F10, 1, "Xbc"},
        EndCase{"a named Esc keeps the text", htext("xy") + keys({KC_ESC}), KC_ESC, 2, "xyc"},
        EndCase{"a click", {hclick(MOUSE_BUTTON_LEFT, 5, 0)}, KEY_MOUSE_LEFT, 0, "abc"},
        EndCase{"unnamed keys act as in edit_line",
                keys({KC_DOWN, KC_F2, KC_PGDN}) + Group{hclick(MOUSE_BUTTON_RIGHT, 1, 1)} +
                    keys({KC_ENTER}),
                KC_ENTER, 0, "abc"}),
    CaseNamesFromPrint());
// clang-format on

// A character the code page lacks comes as KEY_NOT_IN_PAGE (typed, or once for a paste's
// rest): the editor beeps (once a burst, even where other refusals are silent) and stores
// nothing, and the text of the page goes in.
TEST(EditLine, RefusesWhatTheCodePageLacksWithTheBeep) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 14, .height = 3});
  // Has to come after the reset, which puts the code page back as well. In this page the two bytes
  // typed below are the letters the screen row shows.
  ASSERT_TRUE(code_page_select(852));
  // One refusal falls into each of the two groups, and each group is a burst of its own, hence two
  // beeps. The refused key does not move the cursor, so the second letter lands right behind the
  // first.
  dev.script_group(htext("\x9D") + keys({KEY_NOT_IN_PAGE}) + htext("\xA2"));
  dev.script_group(keys({KEY_NOT_IN_PAGE, ENTER}));
  EditBuffer buf = make_buffer(8, "");
  screen_gotoxy(2, 2);
  edit_line(&buf);
  EXPECT_EQ(std::string(buf.text), "\x9D\xA2");
  EXPECT_EQ(screen_text_rows(2, 2, 3, 1), std::vector<std::string>{"Łó "});
  ASSERT_EQ(dev.beeps.size(), 2u);
  EXPECT_EQ(dev.beeps[0].hz, 1000u);
  code_page_reset_state();
}

TEST(EditLineUntil, StartsAtTheGivenPosition) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 3});
  // Position 2 holds "c", so the "X" replaces it and the cursor moves on to 3.
  dev.script({htext("X") + keys({KC_ENTER})});
  EditBuffer buf = make_buffer(5, "abcd");
  EditLineOptions opt;
  opt.start_pos = 2;
  EditLineEnd end{};
  edit_line_until(&buf, &opt, &end);
  EXPECT_STREQ(buf.text, "abXd");
  EXPECT_EQ(end.pos, 3);
  dev.script({htext("Y") + keys({KC_ENTER})});
  opt.start_pos = 99;  // behind the last position: typing is ignored there
  screen_gotoxy(1, 2);
  edit_line_until(&buf, &opt, &end);
  EXPECT_STREQ(buf.text, "abXd");
  // The 99 was cut to 5, the place behind the last position of a field of 5, and the ignored "Y"
  // did not move the cursor.
  EXPECT_EQ(end.pos, 5);
}

// Takes digits, folds letters to upper case and drops the rest; keeps every line it was shown.
std::vector<std::string> g_seen;
// The editor passes the line as it would look with the new character at pos. Returning false
// refuses that character; a change to line[pos] is what gets stored.
bool digits_and_upper(char* line, int length, int pos, void* data) {
  // Copied by length, so the blanks that fill the field are kept, and before the folding below, so
  // the new character is recorded as it was typed.
  g_seen.emplace_back(line, static_cast<std::size_t>(length));
  *static_cast<int*>(data) += 1;
  char& c = line[pos];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

TEST(EditLineUntil, FilterSeesTheLineAsItWouldBeAndMayFoldTheCharacter) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 3});
  // Overwrite "1", a refused "-", insert "b" at the start, then "zz" at the end; the third "z"
  // finds the cursor behind the last position and is dropped before the filter is asked.
  dev.script({htext("1-") + keys({KC_HOME, KC_INS}) + htext("b") + keys({KC_END}) + htext("zzz") +
              keys({KC_ENTER})});
  // Four positions: overwriting the "x" and inserting the "b" leave "B1", two more letters fill
  // the field, and the third "z" has no place. That makes five filter calls for six characters
  // typed.
  EditBuffer buf = make_buffer(4, "x");
  int calls = 0;
  EditLineOptions opt;
  opt.filter = digits_and_upper;
  opt.filter_data = &calls;
  // The list is global and would otherwise still hold the lines of an earlier run, for instance
  // when the tests are repeated in one process.
  g_seen.clear();
  screen_gotoxy(2, 2);
  // The last argument may be null when the caller has no use for the ending key and position.
  edit_line_until(&buf, &opt, nullptr);
  EXPECT_STREQ(buf.text, "B1ZZ");
  EXPECT_EQ(screen_text_rows(1, 2, 6, 1), std::vector<std::string>{" B1ZZ "});
  EXPECT_EQ(g_seen, (std::vector<std::string>{"1   ", "1-  ", "b1  ", "B1z ", "B1Zz"}));
  EXPECT_EQ(calls, 5);
}

// The mask: the text never reaches the cells, whatever edits it; the cells read back at every
// wait.
TEST(EditLineUntil, MaskShowsOneCharacterPerCharacterOfTheText) {
  // The screen starts out patterned, so a field cell the editor failed to paint would show a
  // letter instead of a blank or an asterisk. The device belongs to start and lasts until its next
  // call.
  SnapshotDevice& dev = start({.width = 20, .height = 3});
  dev.snap_region(2, 2, 5, 1);
  // A picture is taken before each group arrives, so the first shows the untouched "ab d". The
  // text then goes to "12 d", "912 d", "912" and "2", which gives 4, 4, 5, 3 and 1 asterisks; the
  // blank left behind "912" once the "d" is deleted is trailing and shows none.
  dev.script({htext("12"), keys({KC_HOME, KC_INS}) + htext("9"), keys({KC_END, KC_BACKSPACE}),
              keys({KC_HOME, KC_DEL, KC_DEL}), keys({KC_ENTER})});
  EditBuffer buf = make_buffer(5, "ab d");  // an inner blank is a character too
  EditLineOptions opt;
  opt.mask = '*';
  screen_gotoxy(2, 2);
  edit_line_until(&buf, &opt, nullptr);
  EXPECT_STREQ(buf.text, "2");
  std::vector<std::string> rows;
  for (const Picture& p : dev.snapshots) rows.push_back(p.text[0]);
  EXPECT_EQ(rows, (std::vector<std::string>{"**** ", "**** ", "*****", "***  ", "*    "}));
}

// replace_on_type: the first printable key replaces the text, a key that acts first keeps it;
// beep_refused: a refusal sounds once the keys typed so far are taken.
TEST(EditLineUntil, ReplaceOnTypeAndBeepRefused) {
  struct Case {
    const char* what;
    std::vector<Group> groups;  // the last ends with Enter
    std::string text;
    // Still true at the end if no key has either replaced the text or acted on it; a refused
    // character does not count.
    bool pending;  // reported with the ending key
    // Counts bursts with a refusal in them, not refused characters: "x9xxxxxx" in one group gives
    // 1, and two groups with an "x" each give 2.
    std::size_t beeps;
  } cases[] = {
      {"a character replaces", {htext("7") + keys({KC_ENTER})}, "7", false, 0},
      {"nothing typed keeps it pending", {keys({KC_F2, KC_ENTER})}, "12.5", true, 0},
      {"Right first keeps the text",
       {keys({KC_RIGHT}) + htext("7") + keys({KC_ENTER})},
       "17.5",
       false,
       0},
      {"a refused first key: still pending", {htext("x") + keys({KC_ENTER})}, "12.5", true, 1},
      {"refusals in one burst beep once", {htext("x9xxxxxx") + keys({KC_ENTER})}, "9", false, 1},
      {"in two bursts, twice", {htext("x"), htext("x") + keys({KC_ENTER})}, "12.5", true, 2},
      {"no room left is a refusal",
       {keys({KC_END}) + htext("0000") + keys({KC_ENTER})},
       "12.5000",
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new device for each case, so the beeps are counted from zero and no insert mode carries
    // over.
    HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 3});
    for (const Group& g : c.groups) dev.script_group(g);
    // Room for 7 characters: behind "12.5" three of the four zeros fit, and the fourth is the
    // refusal in the last case.
    EditBuffer buf = make_buffer(7, "12.5");
    EditLineOptions opt;
    opt.replace_on_type = true;
    opt.beep_refused = true;
    opt.filter = [](char* line, int, int pos, void*) { return line[pos] != 'x'; };
    EditLineEnd end{};
    screen_gotoxy(2, 2);
    edit_line_until(&buf, &opt, &end);
    EXPECT_EQ(std::string(buf.text), c.text);
    EXPECT_EQ(end.replace_pending, c.pending);
    EXPECT_EQ(dev.beeps.size(), c.beeps);
    // The expected text is padded to the seven cells of the field, so leftovers of "12.5" after a
    // replacement by "7" would show.
    EXPECT_EQ(screen_text_rows(2, 2, 7, 1)[0], (c.text + "       ").substr(0, 7));
  }
}

TEST(EditLineUntil, WithoutOptionsIsEditLine) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 3});
  // With no keys named, Tab, F10 and Up do nothing, "Q" replaces the "a", and Esc discards the
  // text. The end report is filled in all the same, with position 1 from the typed "Q".
  dev.script({keys({KC_TAB, KC_F10, KC_UP}) + htext("Q") + keys({KC_ESC})});
  EditBuffer buf = make_buffer(5, "abc");
  EditLineEnd end{};
  edit_line_until(&buf, nullptr, &end);
  EXPECT_EQ(buf.result_length, EDIT_ESCAPED);
  EXPECT_STREQ(buf.text, "");
  EXPECT_EQ(end.key, KC_ESC);
  EXPECT_EQ(end.pos, 1);
}

}  // namespace
}  // namespace textui
