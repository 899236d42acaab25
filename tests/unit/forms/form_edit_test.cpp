// form_edit: moving through the fields, editing each type, refusals with their message, the
// change callback's veto, cancel, exact values of untouched fields, two-digit years, hidden
// fields, the mouse, pastes and the cursor shape; screens read back as text and attributes.
#include <textui/forms.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <textui/console.h>
#include <textui/windows/confirm_box.h>

#include "case_names.h"
#include "forms_test_support.h"

namespace textui {
namespace {

using Group = std::vector<HeadlessEvent>;

// Each name becomes one key event. A Group is what the device hands over between two waits, so the
// way keys are split into groups decides which intermediate screens end up in the snapshots.
Group keys(std::initializer_list<const char*> names) {
  Group g;
  for (const char* n : names) g.push_back(hkey(n));
  return g;
}
Group operator+(Group a, const Group& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Group typed(const char* text) { return htext(text); }
// Tests give screen positions counted from 1, as picture() does, while the device's mouse events
// count from 0.
Group click(int x, int y) { return {hclick(MOUSE_BUTTON_LEFT, x - 1, y - 1)}; }

// The text of w cells from column x of row y (1-based) of a picture, whose rows are UTF-8.
std::string text_at(const Picture& p, int x, int y, int w) {
  const std::string& row = p.text[static_cast<std::size_t>(y - 1)];
  std::size_t at = 0;
  auto skip_cell = [&] {
    // One cell is one UTF-8 character, not one byte: bytes of the form 10xxxxxx continue a
    // character and are stepped over. A frame line such as "│" takes three bytes but moves on by a
    // single cell.
    ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80) ++at;
  };
  for (int i = 1; i < x; ++i) skip_cell();
  const std::size_t from = at;
  for (int i = 0; i < w; ++i) skip_cell();
  return row.substr(from, at - from);
}
// The attributes of w cells from column x of row y.
std::string attrs_at(const Picture& p, int x, int y, int w) {
  // Every cell has two hex digits, so column 11 with a width of 3 is the substring from offset 20
  // with length 6.
  return p.attrs[static_cast<std::size_t>(y - 1)].substr(static_cast<std::size_t>(2 * (x - 1)),
                                                         static_cast<std::size_t>(2 * w));
}

// The day number of a date by the civil calendar, independently of the forms layer.
std::uint16_t day(int d, int m, int y) {
  using namespace std::chrono;
  const sys_days date{year{y} / month{static_cast<unsigned>(m)} / d};
  // With 31 December 1899 as day 0, 1 January 1900 is day 1. That is why a lower limit of 1 below
  // means 1.1.1900.
  const sys_days origin{year{1899} / December / 31};
  return static_cast<std::uint16_t>((date - origin).count());
}
constexpr std::int64_t kNow = 1'700'000'000;  // 14 November 2023, UTC
const std::uint16_t kToday = day(14, 11, 2023);

FieldRec date_field(const char* name, std::uint16_t initial) {
  return FieldRec(name, FT_DATE, 8).set(12, DATE_DMY, 1).set(40, initial, 2);
}
// Bytes 15 and 16 switch the lower and the upper limit on, and the values follow each other from
// offset 20: at 20 and 24 for a 4-byte long, at 20 and 22 for a 2-byte date. As a negative number
// means no limit, limits below 0 cannot be given here.
FieldRec& limits(FieldRec& f, int lo, int hi, int size) {  // -1: no such limit
  if (lo >= 0) f.set(15, 1, 1).set(20, static_cast<std::uint64_t>(lo), size);
  if (hi >= 0) f.set(16, 1, 1).set(20 + size, static_cast<std::uint64_t>(hi), size);
  return f;
}

// The patient form: 40 x 8 at (3, 2), interior from (4, 3); a field at (c, r) of the interior
// is at screen column 3 + c, row 2 + r. Fields:
//  1 text "Name:"   2 name string 10 "Ann" (11,3)    6 locked long, protected (28,3)
//                   3 age long 3, 1..99, 42 (11,4)    7 paid logical yes/no, no (28,4)
//                   4 amount double 8.2, 0..99999.99, 3.14159 (11,5)
//                   5 born date, 1.1.1900..today, 1.3.1992 (11,6)
//                   8 plan choice 7 Basic|Plus|Premium, 1 (28,5)
//                   9 pin hidden string 4 (28,6)
FormFile patient_form() {
  FormFile f;
  f.width = 40;
  f.height = 8;
  f.fields.push_back(text_field("Name:", 6).at(1, 1).set(36, 0x30, 1));
  // The length 10 is passed to std::string because the text contains zero bytes; without it the
  // string would end after "Ann" and the record would lack the padding up to the field's width.
  f.fields.push_back(
      string_field("name", 10).at(8, 1).set(17, 1, 1).raw(std::string("Ann\0\0\0\0\0\0\0", 10)));
  FieldRec age = long_field("age", 3, 42).at(8, 2);
  f.fields.push_back(limits(age, 1, 99, 4));
  FieldRec amount = FieldRec("amount", FT_DOUBLE, 8).at(8, 3).set(11, 2, 1);
  // The stored 3.14159 has more digits than the two decimals shown. Tests rely on that difference
  // to see whether an untouched amount is kept or replaced by its display text.
  amount.set(40, double_bits(3.14159), 8).set(15, 1, 1).set(16, 1, 1);
  amount.set(20, double_bits(0.0), 8).set(28, double_bits(99999.99), 8);
  f.fields.push_back(amount);
  FieldRec born = date_field("born", day(1, 3, 1992)).at(8, 4);
  f.fields.push_back(limits(born, 1, DATE_TODAY, 2));
  f.fields.push_back(long_field("locked", 3, 7).at(25, 1).set(38, FF_PROTECTED, 1));
  f.fields.push_back(FieldRec("paid", FT_LOGICAL, 3).at(25, 2).set(12, LOGICAL_YES_NO, 1));
  f.fields.push_back(choice_field("plan", 7, 1, 3, "Basic|Plus|Premium").at(25, 3));
  f.fields.push_back(string_field("pin", 4).at(25, 4).set(38, FF_HIDDEN, 1));
  return f;
}

// A loaded and shown form on a patterned 80 x 25 screen, and form_edit run on a script.
struct Editing {
  // The device has to be started before the form is loaded and shown, so it comes first in the
  // initialiser list. It is held by reference, which lets tests read beeps, snapshots and cursor
  // shapes after form_edit has returned.
  SnapshotDevice& dev;
  Form form{};
  Picture shown;  // the screen after form_show
  std::int16_t field = 0;
  explicit Editing(const FormFile& file, int x = 3, int y = 2)
      : dev(start({.clock_seconds = kNow})) {
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(load_bytes(&form, file.bytes()), 0);
    EXPECT_EQ(form_show(&form, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 0);
    shown = picture();
  }
  Editing() : Editing(patient_form()) {}
  ~Editing() { form_free(&form); }
  // Queues the whole script first, since form_edit runs until the user accepts or cancels and
  // takes the groups one by one as it waits. The field number goes in as the start and comes back
  // in this->field as the place where editing ended.
  std::int16_t run(std::int16_t start_field, const std::vector<Group>& groups,
                   const FormEditOptions* opt = nullptr) {
    for (const Group& g : groups) dev.script_group(g);
    field = start_field;
    const std::int16_t r = form_edit(&form, &field, opt);
    EXPECT_EQ(dev.groups_left(), 0u) << "form_edit ended before the script did";
    return r;
  }
  // Field numbers count from 1, the array from 0.
  FormField& f(int number) { return *form.fields[number - 1]; }
  std::string shows(int number) { return field_format(&f(number)); }
};

// --- moving

struct MoveCase {
  // A walk from field 2 with Tab, Down, Enter, Tab visits 3, 4, 5 and 7, as 6 is protected.
  // Backwards from 2 it goes to 9 and then 8, as 1 is a label.
  const char* what;
  std::int16_t start;
  Group keys;
  std::int16_t result;
  std::int16_t field;  // where the user was at the end
};
// GoogleTest finds PrintTo by the type of its argument, so it has to stand in the same namespace
// as the case type. Failures then show the description instead of the object's bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }
class FormEditMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FormEditMoves, ThroughTheEditableFields) {
  const MoveCase& c = GetParam();
  Editing e;
  EXPECT_EQ(e.run(c.start, {c.keys}), c.result);
  EXPECT_EQ(e.field, c.field);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditMoves,
    ::testing::Values(
        MoveCase{"0 starts in the first editable field", 0, keys({"F10"}), 0, 2},
        MoveCase{"Tab, Down and Enter go forward, over the protected field", 2,
                 keys({"Tab", "Down", "Enter", "Tab", "F10"}), 0, 7},
        MoveCase{"Shift-Tab and Up go back, wrapping", 2, keys({"Shift-Tab", "Up", "F10"}), 0, 8},
        MoveCase{"Tab wraps from the last editable field to the first", 9, keys({"Tab", "F10"}),
                 0, 2},
        MoveCase{"a text field to start in gives the first editable one", 1, keys({"F10"}), 0, 2},
        MoveCase{"a protected one too", 6, keys({"F10"}), 0, 2},
        MoveCase{"Enter on the last editable field accepts", 8, keys({"Enter", "Enter"}), 0, 9},
        MoveCase{"Ctrl-Enter accepts", 3, keys({"Ctrl-Enter"}), 0, 3},
        MoveCase{"Esc cancels", 4, keys({"Down", "Esc"}), 2, 5},
        MoveCase{"other keys do not move", 3, keys({"PgDn", "F2", "Right", "Alt-M", "F10"}), 0,
                 3}),
    CaseNamesFromPrint());
// clang-format on

TEST(FormEdit, CurrentFieldIsHighlightedWithTheCursorInIt) {
  Editing e;
  std::vector<Picture> at_wait;
  std::vector<std::pair<int, int>> cursor;
  // on_wait runs whenever the editor waits for input, so cursor[i] belongs to snapshots[i], and
  // both show the state before group i is handled. Index 0 is the field as it was entered.
  e.dev.on_wait = [&] { cursor.emplace_back(screen_wherex(), screen_wherey()); };
  const ConsoleState before = console_state();
  // From the age, Right stays in the field, then three Tabs go to the amount, the birth date and,
  // past the protected field, the logical one. Five groups give the five snapshots checked below.
  EXPECT_EQ(e.run(3, {keys({"Right"}), keys({"Tab"}), keys({"Tab"}), keys({"Tab"}), keys({"F10"})}),
            0);
  const auto& snaps = e.dev.snapshots;
  ASSERT_EQ(snaps.size(), 5u);
  // Age (yellow on blue) shows in blue on brown, edited from the left; the rest as drawn.
  EXPECT_EQ(text_at(snaps[0], 11, 4, 3), "42 ");
  EXPECT_EQ(attrs_at(snaps[0], 11, 4, 3), hex(0x61, 3));
  EXPECT_EQ(attrs_at(snaps[0], 11, 3, 10), hex(0x1E, 10)) << "name as drawn";
  EXPECT_EQ(cursor[0], std::make_pair(11, 4));
  EXPECT_EQ(cursor[1], std::make_pair(12, 4)) << "Right moved the cursor";
  // Leaving puts the field back as form_show drew it; amount holds its editor's 8 cells.
  EXPECT_EQ(text_at(snaps[2], 11, 4, 3), " 42");
  EXPECT_EQ(attrs_at(snaps[2], 11, 4, 3), hex(0x1E, 3));
  EXPECT_EQ(text_at(snaps[2], 11, 5, 8), "3.14    ");
  EXPECT_EQ(attrs_at(snaps[2], 11, 5, 8), hex(0x61, 8));
  // The date's editor takes the cells the date shows in, no more.
  EXPECT_EQ(text_at(snaps[3], 11, 6, 10), "01.03.92  ");
  // The date is 8 cells wide, so columns 11 to 18 carry the highlight 0x61 and 19 and 20 keep the
  // form's 0x30. An editor taking 10 cells would colour those two as well.
  EXPECT_EQ(attrs_at(snaps[3], 11, 6, 10), hex(0x61, 8) + hex(0x30, 2));
  EXPECT_EQ(cursor[4], std::make_pair(28, 4)) << "the logical field, over the protected one";
  EXPECT_EQ(text_at(snaps[4], 28, 4, 3), "NO ");
  EXPECT_EQ(attrs_at(snaps[4], 28, 4, 3), hex(0x61, 3));
  EXPECT_EQ(picture(), e.shown) << "accepting unchanged leaves the form as shown";
  EXPECT_EQ(console_state(), before);
  EXPECT_EQ(e.dev.cursor_shapes.back().start, 6) << "normal cursor";
}

// Screen readers follow the terminal cursor: the device's focus hint is the current field at
// every wait, the confirmation's question while it asks, and what it was once form_edit ends.
TEST(FormEdit, FocusHintIsTheCurrentField) {
  Editing e;
  std::vector<HeadlessFocus> hints;
  e.dev.on_wait = [&] { hints.push_back(e.dev.focus); };
  // A hint that no field or box in this test produces, so that finding 5, 7 again at the end
  // proves it was put back rather than left at the last field.
  platform_set_focus(5, 7);
  FormEditOptions opt;
  opt.confirm_cancel = [](Form*) -> std::int16_t {
    return confirm_box(20, 15, 0x4F, 0x70, "Cancel?");
  };
  // The six groups match the six waits: age, amount, birth date, paid, the question, and paid
  // again after "n". The question's hint 22, 16 is two columns right of the box corner at 20, 15
  // and one row below it.
  EXPECT_EQ(e.run(3,
                  {keys({"Tab"}), keys({"Tab"}), keys({"Tab"}), keys({"Esc"}), keys({"n"}),
                   keys({"F10"})},
                  &opt),
            0);
  EXPECT_EQ(hints,
            (std::vector<HeadlessFocus>{{11, 4}, {11, 5}, {11, 6}, {28, 4}, {22, 16}, {28, 4}}));
  EXPECT_EQ(e.dev.focus, (HeadlessFocus{5, 7}));
}

TEST(FormEdit, HighlightChosenByTheProgram) {
  Editing e;
  FormEditOptions opt;
  opt.highlight = 0x70;
  EXPECT_EQ(e.run(2, {keys({"F10"})}, &opt), 0);
  EXPECT_EQ(attrs_at(e.dev.snapshots[0], 11, 3, 10), hex(0x70, 10));
}

// --- editing by type

struct TypeCase {
  const char* what;
  std::int16_t field;
  Group keys;             // before F10
  std::string shows;      // the field's display text afterwards
  // A group counts as one burst, so several refused characters in it give a single beep: in
  // "1a-2." the letter, the inner sign and the point are all refused, 12 remains and the count is
  // 1.
  std::size_t beeps = 0;  // for characters the field refused
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }
class FormEditTypes : public ::testing::TestWithParam<TypeCase> {};

// Checks the result twice, as the stored value formatted by field_format and as the cells on the
// screen, so a value stored without a redraw, or drawn without being stored, fails.
TEST_P(FormEditTypes, EditAndStore) {
  const TypeCase& c = GetParam();
  Editing e;
  EXPECT_EQ(e.run(c.field, {c.keys + keys({"F10"})}), 0);
  EXPECT_EQ(e.shows(c.field), c.shows);
  const FormField& f = e.f(c.field);
  const int x = 3 + f.column;
  EXPECT_EQ(picture(x, 2 + f.row, static_cast<int>(c.shows.size()), 1).text[0], c.shows)
      << "redrawn";
  EXPECT_EQ(e.dev.beeps.size(), c.beeps);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditTypes,
    ::testing::Values(
        TypeCase{"string: Ctrl-End clears, then typed", 2, keys({"Ctrl-End"}) + typed("Bob"),
                 "Bob       "},
        TypeCase{"string: insert mode", 2, keys({"Ins"}) + typed("Jo "), "Jo Ann    "},
        TypeCase{"string: End, Backspace, Del", 2, keys({"End", "Backspace", "Home", "Del"}),
                 "n         "},
        TypeCase{"long: digits replace", 3, keys({"Ctrl-End"}) + typed("7"), "  7"},
        TypeCase{"long: letters and an inner sign are not taken", 3,
                 keys({"Ctrl-End"}) + typed("1a-2."), " 12", 1},
        TypeCase{"long: a leading sign is", 3, keys({"Ctrl-End"}) + typed("+5"), "  5"},
        TypeCase{"double: one decimal point", 4, keys({"Ctrl-End"}) + typed("12.5.0"),
                 "   12.50", 1},
        TypeCase{"double: empty is 0", 4, keys({"Ctrl-End"}), "    0.00"},
        TypeCase{"date: typed in the field's order", 5, keys({"Ctrl-End"}) + typed("05.03.85"),
                 "05.03.85"},
        TypeCase{"date: a keyword in either case", 5, keys({"Ctrl-End"}) + typed("today"),
                 "14.11.23"},
        TypeCase{"date: letters that spell no keyword are not taken", 5,
                 keys({"Ctrl-End"}) + typed("TX-O/DAY"), "14.11.23", 1},
        TypeCase{"logical: Space toggles", 7, keys({"Space"}), "YES"},
        TypeCase{"logical: twice back", 7, keys({"Space", "Space"}), "NO "},
        TypeCase{"logical: y sets, other letters are refused", 7, typed("xyq"), "YES", 1},
        TypeCase{"logical: N clears", 7, keys({"Space"}) + typed("N"), "NO "},
        TypeCase{"choice: Space goes to the next entry", 8, keys({"Space"}), "Plus   "},
        TypeCase{"choice: Right wraps round", 8, keys({"Right", "Right", "Right"}), "Basic  "},
        TypeCase{"choice: Left goes back, wrapping", 8, keys({"Left"}), "Premium"},
        TypeCase{"choice: a letter finds the next entry with it", 8, typed("pp"), "Premium"},
        TypeCase{"choice: in either case, wrapping", 8, typed("PPpb"), "Basic  "}),
    CaseNamesFromPrint());
// clang-format on

// The words fit the 8 cells of a date by their unique beginnings; the typing stops at the
// field's end (YESTERDAY's Y is refused with the beep).
TEST(FormEdit, DateWordsByTheirUniqueBeginnings) {
  // The field starts at interior column 2 of a form placed at 3, 2, so it covers screen columns 5
  // to 12 in row 3. Column 13, watched below, is the first cell past it.
  FormFile file;
  file.fields.push_back(date_field("d", day(1, 1, 1960)).at(2, 1));
  const struct {
    const char* typed;
    // A refused word keeps the user in the field, so those cases need a second group with Esc to
    // end form_edit, and the date stays 1.1.1960. "TO" and "t" are refused because TODAY and
    // TOMORROW both begin with them.
    int shift;  // from today; 99: refused
    std::size_t beeps;
  } cases[] = {{"TODAY", 0, 0},      {"tod", 0, 0},       {"TOMORROW", 1, 0}, {"Tom", 1, 0},
               {"YESTERDAY", -1, 1}, {"yesterda", -1, 0}, {"yes", -1, 0},     {"y", -1, 0},
               {"TO", 99, 1},        {"t", 99, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Editing e(file);
    std::vector<Group> script = {typed(c.typed) + keys({"F10"})};
    if (c.shift == 99) script.push_back(keys({"Esc"}));
    EXPECT_EQ(e.run(1, script), c.shift == 99 ? FORM_EDIT_CANCELLED : FORM_EDIT_ACCEPTED);
    EXPECT_EQ(e.f(1).value.as_date, c.shift == 99 ? day(1, 1, 1960) : kToday + c.shift);
    EXPECT_EQ(e.dev.beeps.size(), c.beeps);
    for (const Picture& at : e.dev.snapshots) {
      EXPECT_EQ(text_at(at, 13, 3, 1) + attrs_at(at, 13, 3, 1),
                text_at(e.shown, 13, 3, 1) + attrs_at(e.shown, 13, 3, 1))
          << "nothing past the field's 8 cells";
    }
  }
}

// --- refusals

struct RefusalCase {
  const char* what;
  std::int16_t field;
  Group keys;  // before F10
  std::string message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }
class FormEditRefuses : public ::testing::TestWithParam<RefusalCase> {};

// The first group ends with F10 on a bad value, Tab then tries to leave with the same value, and
// Esc gives up. Snapshot 1 therefore shows the first refusal and snapshot 2 the second, with one
// beep for each.
TEST_P(FormEditRefuses, WithTheMessageUnderTheFormAndTheBeep) {
  const RefusalCase& c = GetParam();
  Editing e;
  const FieldValue old = e.f(c.field).value;
  EXPECT_EQ(e.run(c.field, {c.keys + keys({"F10"}), keys({"Tab"}), keys({"Esc"})}), 2);
  ASSERT_EQ(e.dev.beeps.size(), 2u) << "each refusal beeps";
  EXPECT_EQ(e.dev.beeps[0].hz, 1000u);
  EXPECT_EQ(e.dev.beeps[0].ms, 50u);
  EXPECT_EQ(e.field, c.field) << "the user stays in the field";
  // The message row is the one under the form, as wide as the form (or the text and a blank
  // each side), centred on it.
  const Picture& refused = e.dev.snapshots[1];
  // The form covers rows 2 to 9, so the message is in row 10. With 27 characters the row stays 40
  // wide at column 3, with 6 blanks before the text and 7 after. With the 42 of the date limits it
  // grows to 44 and starts at column 1, with one blank on each side.
  const int len = static_cast<int>(c.message.size());
  const int w = std::max(40, len + 2);
  const int x = 3 + (40 - w) / 2;
  const int pad = (w - len) / 2;
  const std::string row = std::string(pad, ' ') + c.message + std::string(w - pad - len, ' ');
  EXPECT_EQ(text_at(refused, x, 10, w), row);
  EXPECT_EQ(attrs_at(refused, x, 10, w), hex(FORM_EDIT_MESSAGE_ATTR, w));
  EXPECT_EQ(text_at(refused, x + w, 10, 2), text_at(e.shown, x + w, 10, 2)) << "no more cells";
  EXPECT_EQ(e.dev.snapshots[2].text[9], refused.text[9]) << "until the field is left";
  // Comparing the bytes works for each type the cases use (long, double and date) without having
  // to know which member of the value is in use.
  EXPECT_EQ(std::memcmp(&e.f(c.field).value, &old, sizeof old), 0);
  EXPECT_EQ(picture(), e.shown) << "message gone, field back";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditRefuses,
    ::testing::Values(
        RefusalCase{"above the upper limit", 3, keys({"Ctrl-End"}) + typed("150"),
                    "Enter a number from 1 to 99"},
        RefusalCase{"empty is 0, below the lower limit", 3, keys({"Ctrl-End"}),
                    "Enter a number from 1 to 99"},
        RefusalCase{"a sign alone", 3, keys({"Ctrl-End"}) + typed("-"),
                    "Enter a number from 1 to 99"},
        RefusalCase{"inner blanks", 3, keys({"Ctrl-End"}) + typed("1") + keys({"Right"}) +
                    typed("2"), "Enter a number from 1 to 99"},
        RefusalCase{"a double above its limit", 4, keys({"Ctrl-End"}) + typed("100000"),
                    "Enter a number from 0.00 to 99999.99"},
        RefusalCase{"a date without points", 5, keys({"Ctrl-End"}) + typed("010392"),
                    "Enter a date as dd.mm.yy"},
        RefusalCase{"a date that does not exist", 5, keys({"Ctrl-End"}) + typed("31.02.92"),
                    "There is no 31 February 1992"},
        RefusalCase{"named in the century nearer today", 5, keys({"Ctrl-End"}) + typed("29.02.23"),
                    "There is no 29 February 2023"},
        RefusalCase{"a month that does not exist", 5, keys({"Ctrl-End"}) + typed("12.13.92"),
                    "There is no month 13"},
        RefusalCase{"day 0", 5, keys({"Ctrl-End"}) + typed("00.12.92"), "There is no day 0"},
        RefusalCase{"a date not shaped as one", 5, keys({"Ctrl-End"}) + typed("1.3.1992"),
                    "Enter a date as dd.mm.yy"},
        RefusalCase{"a beginning of two words", 5, keys({"Ctrl-End"}) + typed("TO"),
                    "Enter a date as dd.mm.yy"},
        RefusalCase{"a date beyond the limit", 5, keys({"Ctrl-End"}) + typed("TOMORROW"),
                    "Enter a date from 01.01.1900 to 14.11.2023"}),
    CaseNamesFromPrint());
// clang-format on

TEST(FormEdit, RefusedTextStaysAsTypedAndTheFixedValueIsTaken) {
  Editing e;
  // The Tab is refused, so the editor still holds "150" with the cursor behind it. Backspace makes
  // it 15, which is within 1 to 99, and the next Tab can go on to the amount.
  EXPECT_EQ(e.run(3, {keys({"Ctrl-End"}) + typed("150") + keys({"Tab"}),
                      keys({"Backspace", "Tab", "F10"})}),
            0);
  EXPECT_EQ(text_at(e.dev.snapshots[1], 11, 4, 3), "150");
  EXPECT_EQ(e.f(3).value.as_long, 15);
  EXPECT_EQ(e.field, 4);
  EXPECT_EQ(picture(1, 10, 80, 1), (Picture{{e.shown.text[9]}, {e.shown.attrs[9]}}))
      << "the message's cells put back";
}

TEST(FormEdit, MessageBoxWhereTheFormReachesTheBottom) {
  // Eight rows from 18 end in row 25, the last of the screen, so there is no row left under the
  // form for the message. It comes as a framed box directly below the field instead.
  Editing e(patient_form(), 3, 18);  // rows 18 to 25; age on row 20
  FormEditOptions opt;
  opt.message_attr = 0x1F;
  EXPECT_EQ(e.run(3, {keys({"Ctrl-End", "F10"}), keys({"Esc"})}, &opt), 2);
  const Picture& box = e.dev.snapshots[1];
  const std::string text = "Enter a number from 1 to 99";  // 27: the box is 31 wide
  // The box is the text plus a blank and a frame cell on each side, 27 + 4 = 31, centred on the 40
  // columns of the form: (40 - 31) / 2 is 4, which gives column 7.
  const int x = 3 + (40 - 31) / 2;
  const Picture got{{text_at(box, x, 21, 31), text_at(box, x, 22, 31), text_at(box, x, 23, 31)},
                    {attrs_at(box, x, 21, 31), attrs_at(box, x, 22, 31), attrs_at(box, x, 23, 31)}};
  const Picture want{{"┌" + rep("─", 29) + "┐", "│ " + text + " │", "└" + rep("─", 29) + "┘"},
                     {hex(0x1F, 31), hex(0x1F, 31), hex(0x1F, 31)}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(text_at(box, 11, 20, 3), "   ") << "the field stays in sight";
  EXPECT_EQ(picture(), e.shown);
}

// --- the change callback

int g_calls;
std::int16_t g_refused_age;
// The field number is tested first because as_long has a meaning for the age but not for a name or
// a date. Tests set g_calls and g_refused_age before use; an age the limits rule out means nothing
// is refused.
std::int16_t count_and_refuse(Form*, std::int16_t field, const FieldValue* v) {
  ++g_calls;
  return field == 3 && v->as_long == g_refused_age ? 0 : 1;
}

// The reason has to be given before returning 0, as form_edit shows its message once the callback
// has answered. Reading as_long without looking at the field is enough here because the age is the
// one field changed.
std::int16_t refuse_saying_why(Form*, std::int16_t, const FieldValue* v) {
  if (v->as_long != 13) return 1;
  form_refuse_with("13 is unlucky");
  return 0;
}

TEST(FormEdit, ChangeCallbackMaySayWhyItRefusesForThatRefusalOnly) {
  Editing e;
  e.form.on_change = refuse_saying_why;
  // 13 is refused on Enter with the typing kept, so Backspace and "4" turn it into 14. That Enter
  // succeeds and moves to the amount, where F10 accepts.
  EXPECT_EQ(e.run(3, {keys({"Ctrl-End"}) + typed("13") + keys({"Enter"}),
                      keys({"Backspace"}) + typed("4") + keys({"Enter", "F10"})}),
            0);
  EXPECT_NE(e.dev.snapshots[1].text[9].find("13 is unlucky"), std::string::npos);
  EXPECT_EQ(e.f(3).value.as_long, 14);
  // The next refusal without a word shows the usual text.
  e.form.on_change = count_and_refuse;
  g_refused_age = 15;
  // The form is edited a second time with the same device, which keeps collecting snapshots.
  // Clearing them makes index 1 the first refusal of this run again.
  e.dev.snapshots.clear();
  EXPECT_EQ(e.run(3, {keys({"Ctrl-End"}) + typed("15") + keys({"Enter"}), keys({"Esc"})}), 2);
  EXPECT_NE(e.dev.snapshots[1].text[9].find("This value is not accepted"), std::string::npos);
}

TEST(FormEdit, ChangeCallbackMayVetoAndTheUserStays) {
  Editing e;
  e.form.on_change = count_and_refuse;
  g_calls = 0;
  g_refused_age = 13;
  EXPECT_EQ(e.run(3, {keys({"Ctrl-End"}) + typed("13") + keys({"Enter"}),
                      keys({"Backspace"}) + typed("4") + keys({"Enter", "F10"})}),
            0);
  EXPECT_EQ(e.dev.beeps.size(), 1u);
  EXPECT_NE(e.dev.snapshots[1].text[9].find("This value is not accepted"), std::string::npos);
  // One call for 13 and one for 14. The F10 in the amount adds none, as nothing was changed there.
  EXPECT_EQ(g_calls, 2);
  EXPECT_EQ(e.f(3).value.as_long, 14);
  EXPECT_EQ(e.field, 4);
}

TEST(FormEdit, UntouchedFieldsKeepTheirExactValueWithoutTheCallback) {
  // A field counts as changed when its text differs from what it showed on entry. The retyped 42
  // and 3.14 match, and two Spaces bring the logical value back to no, so nothing is stored and
  // 3.14159 keeps its digits. The last Tab wraps from the pin to the name.
  Editing e;
  e.form.on_change = count_and_refuse;
  g_calls = 0;
  // Every field visited, the age and the amount retyped as they show.
  EXPECT_EQ(e.run(2, {keys({"Tab", "Ctrl-End"}) + typed("42") + keys({"Tab", "Ctrl-End"}) +
                      typed("3.14") +
                      keys({"Tab", "Tab", "Space", "Space", "Tab", "Tab", "Tab", "F10"})}),
            0);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(e.f(4).value.as_double, 3.14159) << "not the 3.14 it shows";
  EXPECT_EQ(e.f(5).value.as_date, day(1, 3, 1992));
  EXPECT_STREQ(e.f(2).value.as_text, "Ann");
  EXPECT_EQ(picture(), e.shown);
}

// --- cancel

int g_confirms;
// The counter is raised before it is compared, so the first question is answered with 0, which
// means go on editing, and the second with 1. Each test has to set g_confirms back to 0 before it
// edits.
std::int16_t second_time_yes(Form*) { return ++g_confirms == 2 ? 1 : 0; }

TEST(FormEdit, EscPutsEveryValueBackWithoutTheCallbackAfterConfirming) {
  Editing e;
  e.form.on_change = count_and_refuse;
  g_calls = 0;
  g_confirms = 0;
  FormEditOptions opt;
  opt.confirm_cancel = second_time_yes;
  // Stored: name, age, amount, paid, plan; then Esc answered "go on" in the pin, where the
  // typing goes on, then Esc answered "yes".
  EXPECT_EQ(e.run(2,
                  {keys({"Ctrl-End"}) + typed("Bob") + keys({"Tab", "Ctrl-End"}) + typed("7") +
                       keys({"Tab", "Ctrl-End"}) + typed("5") +
                       keys({"Tab", "Tab", "Space", "Tab", "Space", "Tab"}) + typed("12"),
                   keys({"Esc"}), typed("34"), keys({"Esc"})},
                  &opt),
            2);
  // Putting the old values back must bypass the callback: it could refuse one of them and leave
  // the form half restored.
  EXPECT_EQ(g_calls, 5) << "the five changes, none for putting them back";
  EXPECT_EQ(g_confirms, 2);
  EXPECT_EQ(e.field, 9);
  EXPECT_STREQ(e.f(2).value.as_text, "Ann");
  EXPECT_EQ(e.f(3).value.as_long, 42);
  EXPECT_EQ(e.f(4).value.as_double, 3.14159);
  EXPECT_EQ(e.f(7).value.as_byte, 0);
  EXPECT_EQ(e.f(8).value.as_byte, 1);
  EXPECT_STREQ(e.f(9).value.as_text, "");
  EXPECT_EQ(picture(), e.shown) << "every field redrawn as it was";
}

TEST(FormEdit, TextKeptWhenTheUserGoesOnAfterEsc) {
  Editing e;
  g_confirms = 0;
  FormEditOptions opt;
  opt.confirm_cancel = second_time_yes;
  EXPECT_EQ(
      e.run(2, {keys({"End"}) + typed("e") + keys({"Esc"}), typed("x") + keys({"F10"})}, &opt), 0);
  EXPECT_STREQ(e.f(2).value.as_text, "Annex");
}

// --- two-digit years

struct YearCase {
  const char* what;
  int lo, hi;  // day numbers, -1 for no limit
  const char* typed;
  // 0 can stand for a refusal because no case expects day 0 as its result.
  std::uint16_t stored;  // 0: refused
};
void PrintTo(const YearCase& c, std::ostream* os) { *os << c.what; }
class FormEditYears : public ::testing::TestWithParam<YearCase> {};

// A two-digit year means 19yy or 20yy. With limits, the century that falls inside them is taken;
// without, the one nearer to today: for 30, 2030 is about 6 years away and 1930 about 93, for 80,
// 1980 is 43 away and 2080 is 56. If neither fits, the date is refused.
TEST_P(FormEditYears, TakenInTheCenturyTheLimitsAllow) {
  const YearCase& c = GetParam();
  FormFile file;
  // The field starts with its lower limit where it has one, so that the initial value lies within
  // the limits, and with 1960 where it has none.
  const int initial = c.lo >= 0 ? c.lo : day(1, 1, 1960);
  FieldRec f = date_field("d", static_cast<std::uint16_t>(initial)).at(2, 1);
  file.fields.push_back(limits(f, c.lo, c.hi, 2));
  Editing e(file);
  std::vector<Group> script = {keys({"Ctrl-End"}) + typed(c.typed) + keys({"F10"})};
  if (c.stored == 0) script.push_back(keys({"Esc"}));
  EXPECT_EQ(e.run(1, script), c.stored != 0 ? 0 : 2);
  EXPECT_EQ(e.f(1).value.as_date, c.stored != 0 ? c.stored : initial);
  EXPECT_EQ(e.dev.beeps.size(), c.stored != 0 ? 0u : 1u);
}

const int kMax = 65532;  // the highest a form file holds: 65533 to 65535 are date codes
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditYears,
    ::testing::Values(
        YearCase{"up to today: the past century", 1, kToday, "05.03.30", day(5, 3, 1930)},
        YearCase{"from today: this one", kToday, kMax, "05.03.30", day(5, 3, 2030)},
        YearCase{"no limits: the nearer to today, ahead", -1, -1, "05.03.30", day(5, 3, 2030)},
        YearCase{"no limits: the nearer to today, behind", -1, -1, "05.03.80", day(5, 3, 1980)},
        YearCase{"00 near today is 2000", -1, -1, "01.01.00", day(1, 1, 2000)},
        YearCase{"00 in limits of the 1900s is 1900", 1, day(31, 12, 1950), "01.01.00", 1},
        YearCase{"a lower limit alone", day(1, 1, 1990), -1, "01.01.95", day(1, 1, 1995)},
        YearCase{"29 February 1900 does not exist, 2000 is too late", 1, day(31, 12, 1999),
                 "29.02.00", 0},
        YearCase{"29 February 2000 in limits", day(1, 1, 2000), -1, "29.02.00", day(29, 2, 2000)},
        YearCase{"neither century in limits", day(1, 1, 1950), day(31, 12, 1960), "05.03.70", 0}),
    CaseNamesFromPrint());
// clang-format on

// --- hidden fields, the mouse, pastes, the cursor

// Values a hidden field's change callback refuses: any with a letter.
std::int16_t pin_digits_only(Form*, std::int16_t field, const FieldValue* v) {
  // Other fields are let through before as_text is read, since their values are not texts. An
  // empty pin has no characters to object to and passes as well.
  if (field != 9) return 1;
  for (const char* p = v->as_text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
  }
  return 1;
}

struct MaskCase {
  const char* what;
  char mask;
  std::string two, four;  // the pin's cells with two and with four characters typed
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.what; }
class FormEditHidden : public ::testing::TestWithParam<MaskCase> {};

// The pin's cells at every wait: typing, left, entered again, refused, asking on Esc, and
// once cancelled; never the characters typed, whatever the mask.
TEST_P(FormEditHidden, CellsHoldTheMaskOrBlanksNeverTheValue) {
  const MaskCase& c = GetParam();
  Editing e;
  e.form.on_change = pin_digits_only;
  FormEditOptions opt;
  opt.mask = c.mask;
  opt.confirm_cancel = [](Form*) -> std::int16_t {
    return confirm_box(20, 15, 0x4F, 0x70, "Cancel?");
  };
  std::vector<Picture> pin;
  // The pin starts at screen column 3 + 25 and row 2 + 4. The hook also runs while the
  // confirmation box waits, which gives the sixth picture.
  e.dev.on_wait = [&] { pin.push_back(picture(28, 6, 4, 1)); };
  EXPECT_EQ(e.run(9,
                  {typed("12"), typed("34") + keys({"Tab"}), keys({"Shift-Tab"}),
                   typed("5x") + keys({"Tab"}), keys({"Esc"}), typed("y")},
                  &opt),
            FORM_EDIT_CANCELLED);
  // While the pin is current its cells have the highlight, and once left they have the hidden bar
  // again. On coming back, the "5" replaces 1234 as a first key, so "5x" shows two mask
  // characters; the callback then refuses the "x", which gives the single beep.
  const std::string lit = hex(0x61, 4), bar = hex(0x11, 4);
  EXPECT_EQ(pin, (std::vector<Picture>{{{"    "}, {lit}},    // entered
                                       {{c.two}, {lit}},     // 12 typed
                                       {{"    "}, {bar}},    // left with 1234
                                       {{c.four}, {lit}},    // back in it
                                       {{c.two}, {lit}},     // 5x refused
                                       {{c.two}, {lit}}}));  // asked whether to cancel
  EXPECT_EQ(picture(28, 6, 4, 1), (Picture{{"    "}, {bar}})) << "cancelled";
  EXPECT_EQ(e.dev.beeps.size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditHidden,
    ::testing::Values(
        MaskCase{"the default mask", '*', "**  ", "****"},
        MaskCase{"a mask of the program's", '#', "##  ", "####"},
        MaskCase{"a blank for none", ' ', "    ", "    "},
        MaskCase{"none at all", 0, "    ", "    "}),
    CaseNamesFromPrint());
// clang-format on

TEST(FormEdit, HiddenValueIsStoredAndShownAgainByShow) {
  Editing e;
  EXPECT_EQ(e.run(9, {typed("1234") + keys({"F10"})}), FORM_EDIT_ACCEPTED);
  EXPECT_STREQ(e.f(9).value.as_text, "1234");
  EXPECT_EQ(picture(28, 6, 4, 1), (Picture{{"    "}, {hex(0x11, 4)}}));
  // Clearing the hidden flag redraws the field at once in its own colour 0x1E, which shows that
  // the mask affected the cells but not the stored text.
  ASSERT_EQ(form_set_attr(&e.form, 9, FA_SHOW), 0);
  EXPECT_EQ(picture(28, 6, 4, 1), (Picture{{"1234"}, {hex(0x1E, 4)}}));
}

// --- typing over a value

struct FirstKeyCase {
  const char* what;
  std::int16_t start;
  // Typing overwrites from the cursor once the value is kept. In 3.14, Home and 7 give 7.14; Right
  // and 7 write over the point and give 3714; Del leaves .14, where 5 takes the place of the point
  // and gives 514; Ins and 7 give 73.14.
  Group keys;  // before F10
  // The field whose value is checked, which differs from start when the keys or the click first
  // move to another one.
  int field;
  std::string shows;
  Group click_first = {};  // a click, as a group of its own, before the keys
};
void PrintTo(const FirstKeyCase& c, std::ostream* os) { *os << c.what; }
class FormEditFirstKey : public ::testing::TestWithParam<FirstKeyCase> {};

TEST_P(FormEditFirstKey, ReplacesTheValueUnlessAnEditingKeyOrAClickCameFirst) {
  const FirstKeyCase& c = GetParam();
  Editing e;
  std::vector<Group> groups = {c.keys + keys({"F10"})};
  // The click goes in front as a separate group, so the editor handles it and waits again before
  // the typing arrives. A click at 12, 5 puts the cursor on the amount's second character and so
  // gives the same 3714 as Right.
  if (!c.click_first.empty()) groups.insert(groups.begin(), c.click_first);
  EXPECT_EQ(e.run(c.start, groups), FORM_EDIT_ACCEPTED);
  EXPECT_EQ(e.shows(c.field), c.shows);
}

// The amount (field 4) shows 3.14, the age (3) 42, the birth date (5) 01.03.92, the name (2)
// Ann; the cursor starts at the field's left.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditFirstKey,
    ::testing::Values(
        FirstKeyCase{"stored, left, come back and typed over", 4,
                     keys({"Ctrl-End"}) + typed("12.50") + keys({"Tab", "Shift-Tab"}) +
                         typed("7") + keys({"Tab"}), 4, "    7.00"},
        FirstKeyCase{"entered by Tab", 3, keys({"Tab"}) + typed("7"), 4, "    7.00"},
        FirstKeyCase{"by Shift-Tab", 5, keys({"Shift-Tab"}) + typed("7"), 4, "    7.00"},
        FirstKeyCase{"by Enter", 3, keys({"Enter"}) + typed("7"), 4, "    7.00"},
        FirstKeyCase{"by Down", 3, keys({"Down"}) + typed("7"), 4, "    7.00"},
        FirstKeyCase{"by Up", 5, keys({"Up"}) + typed("7"), 4, "    7.00"},
        FirstKeyCase{"the field editing starts in", 4, typed("7"), 4, "    7.00"},
        FirstKeyCase{"a long", 3, typed("7"), 3, "  7"},
        FirstKeyCase{"a date", 5, typed("today"), 5, "14.11.23"},
        FirstKeyCase{"a text", 2, typed("Jo"), 2, "Jo        "},
        FirstKeyCase{"a refused key first: the next one replaces", 4, typed("e7"), 4, "    7.00"},
        FirstKeyCase{"Home first keeps it, to type over", 4, keys({"Home"}) + typed("7"), 4,
                     "    7.14"},
        FirstKeyCase{"End first", 2, keys({"End"}) + typed("a"), 2, "Anna      "},
        FirstKeyCase{"Right first", 4, keys({"Right"}) + typed("7"), 4, " 3714.00"},
        FirstKeyCase{"Left first", 3, keys({"Left"}) + typed("7"), 3, " 72"},
        FirstKeyCase{"Backspace first", 4, keys({"End", "Backspace"}) + typed("9"), 4,
                     "    3.19"},
        FirstKeyCase{"Del first", 4, keys({"Del"}) + typed("5"), 4, "  514.00"},
        FirstKeyCase{"Ins first", 4, keys({"Ins"}) + typed("7"), 4, "   73.14"},
        FirstKeyCase{"a click into the field", 3, typed("7"), 4, " 3714.00", click(12, 5)},
        FirstKeyCase{"a click in the current field", 4, typed("7"), 4, "    7.14",
                     click(11, 5)}),
    CaseNamesFromPrint());
// clang-format on

// --- refused keys

struct RefusedKeyCase {
  const char* what;
  std::int16_t field;
  // The split into groups is what the beeps depend on: "1e", "e" and "2" in three groups sound
  // twice, while a paste of 36 characters in one group, 26 of them refused, sounds once.
  std::vector<Group> groups;  // the last one ends with F10
  std::string shows;
  std::size_t beeps;
};
void PrintTo(const RefusedKeyCase& c, std::ostream* os) { *os << c.what; }
class FormEditRefusedKeys : public ::testing::TestWithParam<RefusedKeyCase> {};

// The refused characters must also leave no trace in the value: "1e3" ends up as 13, since the
// digits on both sides of the "e" are still taken.
TEST_P(FormEditRefusedKeys, SoundTheBeepOncePerBurst) {
  const RefusedKeyCase& c = GetParam();
  Editing e;
  EXPECT_EQ(e.run(c.field, c.groups), FORM_EDIT_ACCEPTED);
  EXPECT_EQ(e.shows(c.field), c.shows);
  ASSERT_EQ(e.dev.beeps.size(), c.beeps);
  for (const auto& b : e.dev.beeps) EXPECT_EQ(b.hz, BEEP_HZ);
}

const Group kF10 = keys({"F10"});
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormEdit, FormEditRefusedKeys,
    ::testing::Values(
        RefusedKeyCase{"an exponent in a number", 4, {typed("1e3") + kF10}, "   13.00", 1},
        RefusedKeyCase{"a letter in a long", 3, {typed("4x") + kF10}, "  4", 1},
        RefusedKeyCase{"a sign behind a digit", 3, {typed("4-") + kF10}, "  4", 1},
        RefusedKeyCase{"a letter in a date", 5, {typed("01.0x3.85") + kF10}, "01.03.85", 1},
        RefusedKeyCase{"a ninth character in a date", 5, {typed("01.03.851") + kF10},
                       "01.03.85", 1},
        RefusedKeyCase{"past a text's width", 2, {typed("0123456789X") + kF10}, "0123456789", 1},
        RefusedKeyCase{"a full line in insert mode", 2,
                       {typed("0123456789") + keys({"Home", "Ins"}) + typed("X") + kF10},
                       "0123456789", 1},
        RefusedKeyCase{"a long paste sounds once", 2,
                       {typed("0123456789abcdefghijklmnopqrstuvwxyz") + kF10}, "0123456789", 1},
        RefusedKeyCase{"refusals typed apart sound each", 4,
                       {typed("1e"), typed("e"), typed("2") + kF10}, "   12.00", 2},
        RefusedKeyCase{"a letter no logical word starts with", 7, {typed("x") + kF10}, "NO ", 1},
        RefusedKeyCase{"a letter no choice starts with", 8, {typed("z") + kF10}, "Basic  ", 1},
        RefusedKeyCase{"a character the code page lacks, in a text", 2,
                       {typed("Jo") + keys({"Not-In-Page"}) + typed("e") + kF10}, "Joe       ", 1},
        RefusedKeyCase{"a character the code page lacks, in a choice", 8,
                       {keys({"Not-In-Page"}) + kF10}, "Basic  ", 1},
        RefusedKeyCase{"keys that are no character are not refusals", 3,
                       {keys({"PgDn", "F2"}) + kF10}, " 42", 0}),
    CaseNamesFromPrint());
// clang-format on

TEST(FormEdit, ClickGoesToTheFieldOrInTheCurrentOneToTheColumn) {
  Editing e;
  // Label, protected field and the frame are no place to go; the plan is; then the name's
  // second "n" takes the typing.
  EXPECT_EQ(e.run(3, {click(5, 3), click(29, 3), click(3, 5), click(31, 5), keys({"Space"}),
                      click(13, 3), typed("d") + keys({"F10"})}),
            0);
  EXPECT_EQ(e.shows(8), "Plus   ");
  EXPECT_STREQ(e.f(2).value.as_text, "And");
  EXPECT_EQ(e.field, 2);
  const auto& snaps = e.dev.snapshots;
  EXPECT_EQ(attrs_at(snaps[3], 11, 4, 3), hex(0x61, 3)) << "still in the age after three";
  EXPECT_EQ(attrs_at(snaps[4], 28, 5, 7), hex(0x61, 7)) << "then in the plan";
}

TEST(FormEdit, ClickInTheCurrentFieldBehindItsTextGoesToTheEnd) {
  Editing e;
  // The name covers columns 11 to 20, so this click hits its last cell. The "!" is stored as the
  // tenth character, with six blanks between it and "Ann".
  EXPECT_EQ(e.run(2, {click(20, 3), typed("!") + keys({"F10"})}), 0);
  EXPECT_STREQ(e.f(2).value.as_text, "Ann      !");
}

TEST(FormEdit, PasteIsCutToTheFieldsWidth) {
  Editing e;
  // A paste reaches the editor as one burst of characters.
  EXPECT_EQ(e.run(2, {keys({"Ctrl-End"}) + typed("0123456789abcdefghijklmnopqrstuvwxyz"),
                      keys({"Tab", "F10"})}),
            0);
  EXPECT_STREQ(e.f(2).value.as_text, "0123456789");
  // The age is entered by the Tab of the next group. Had the 26 surplus characters been left
  // waiting for the next field, its digits would have changed.
  EXPECT_EQ(e.f(3).value.as_long, 42) << "nothing spilt into the next field";
}

TEST(FormEdit, CursorShapeFollowsInsertModeInTheEditors) {
  Editing e;
  std::vector<int> shape_at_wait;
  // A start line of 6 is the normal cursor and 4 the taller one of insert mode. The mode belongs
  // to the whole edit and not to one field: the logical and the choice field show 6, yet the pin
  // after them shows 4 again.
  e.dev.on_wait = [&] { shape_at_wait.push_back(e.dev.cursor_shapes.back().start); };
  // Name: Ins; age: still insert; the logical field: normal; the choice, then back to pin.
  EXPECT_EQ(e.run(2, {keys({"Ins"}), keys({"Tab"}), keys({"Tab", "Tab", "Tab"}), keys({"Down"}),
                      keys({"Down"}), keys({"Ins", "F10"})}),
            0);
  EXPECT_EQ(shape_at_wait, (std::vector<int>{6, 4, 4, 6, 6, 4}));
  EXPECT_EQ(e.dev.cursor_shapes.back().start, 6);
}

TEST(FormEdit, FieldPlacedOffTheInteriorTakesNoTyping) {
  FormFile file;
  file.height = 5;
  // Placed at 3, 2 with a height of 5, the form ends in row 6, while this field would be in row 2
  // + 7 = 9. It can still be the start field, but its typing is dropped and Tab goes on to the
  // next one.
  file.fields.push_back(string_field("below", 6).at(2, 7));  // rows 1 to 3 are inside
  file.fields.push_back(string_field("inside", 4).at(2, 1));
  Editing e(file);
  EXPECT_EQ(e.run(1, {typed("abcdef") + keys({"Tab"}) + typed("xy") + keys({"F10"})}), 0);
  EXPECT_STREQ(e.f(1).value.as_text, "");
  EXPECT_STREQ(e.f(2).value.as_text, "xy");
  const Picture now = picture();
  for (int row = 7; row <= 25; ++row) {
    EXPECT_EQ(now.text[row - 1], e.shown.text[row - 1]) << "row " << row;
    EXPECT_EQ(now.attrs[row - 1], e.shown.attrs[row - 1]) << "row " << row;
  }
  EXPECT_EQ(e.dev.snapshots[0].text[8], e.shown.text[8]) << "nothing drawn there while in it";
}

// A long random walk of editing keys and clicks (fixed seed), then Esc: whatever was typed,
// refused or stored on the way, every value and every cell comes back, and nothing is written
// outside the form and its message row.
TEST(FormEdit, RandomWalkThenEscPutsEverythingBack) {
  Editing e;
  const char* const names[] = {"Tab",   "Shift-Tab", "Up",        "Down",  "Left", "Right",
                               "Home",  "End",       "Backspace", "Del",   "Ins",  "Ctrl-End",
                               "Space", "PgUp",      "F2",        "Alt-M", "Enter"};
  // Besides digits and date characters the set holds letters that mean something to the logical
  // and choice fields and others that are refused, so the walk meets both outcomes.
  const char printable[] = "0123456789.-+ aAbyYnNtTpPxX/";
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    // The arithmetic is done in unsigned 32 bits, where overflow wraps by definition, so the walk
    // is the same on every platform. The upper half is used because the low bits of such a
    // generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<Group> script;
  for (int g = 0; g < 300; ++g) {
    Group group;
    for (int k = 0; k < 8; ++k) {
      // Of ten numbers, 0 to 3 pick an editing key, 4 to 8 a character and 9 a click, whose
      // position is already counted from 0 and so goes to hclick as it is.
      const std::uint32_t pick = next(10);
      if (pick < 4) {
        group.push_back(hkey(names[next(sizeof names / sizeof names[0])]));
      } else if (pick < 9) {
        // The - 1 leaves out the terminating zero of the array.
        const char c = printable[next(sizeof printable - 1)];
        group.push_back(hkey(key_for_char(static_cast<std::uint8_t>(c))));
      } else {
        group.push_back(
            hclick(MOUSE_BUTTON_LEFT, static_cast<int>(next(80)), static_cast<int>(next(25))));
      }
    }
    // Now and then a text every editor field takes (a number field keeps 010 or 01.0180),
    // so the walk gets out of a refusal and on to the other fields.
    if (next(4) == 0) group = group + keys({"Ctrl-End"}) + typed("01.01.80") + keys({"Tab"});
    script.push_back(group);
  }
  // Enter in the last field accepts: the walk never goes there with it.
  for (Group& group : script) {
    for (HeadlessEvent& ev : group) {
      // Tab moves forward just as Enter does but wraps in the last field instead of accepting, so
      // form_edit cannot end before the final Esc.
      if (ev.kind == HeadlessEvent::Kind::key && ev.key == KC_ENTER) ev.key = KC_TAB;
    }
  }
  script.push_back(keys({"Esc"}));
  const ConsoleState before = console_state();
  for (const Group& g : script) e.dev.script_group(g);
  e.form.on_change = count_and_refuse;
  g_calls = 0;
  // The age has a lower limit of 1, so -1 never gets as far as the callback and it refuses nothing
  // during the walk.
  g_refused_age = -1;
  e.field = 2;
  EXPECT_EQ(form_edit(&e.form, &e.field, nullptr), FORM_EDIT_CANCELLED);
  EXPECT_EQ(e.dev.groups_left(), 0u);
  // These two counts guard the test itself: a walk that got stuck in one field would pass the
  // checks below without having tried much.
  EXPECT_GT(e.dev.beeps.size(), 5u) << "the walk met refusals";
  EXPECT_GT(g_calls, 50) << "and stored values";
  EXPECT_STREQ(e.f(2).value.as_text, "Ann");
  EXPECT_EQ(e.f(3).value.as_long, 42);
  EXPECT_EQ(e.f(4).value.as_double, 3.14159);
  EXPECT_EQ(e.f(5).value.as_date, day(1, 3, 1992));
  EXPECT_EQ(e.f(7).value.as_byte, 0);
  EXPECT_EQ(e.f(8).value.as_byte, 1);
  EXPECT_STREQ(e.f(9).value.as_text, "");
  EXPECT_EQ(picture(), e.shown);
  EXPECT_EQ(console_state(), before);
  for (const Picture& at : e.dev.snapshots) {
    // The form covers rows 2 to 9 and the message row 10. Row 1 above, rows 11 and 12 below and
    // the last row of the screen must therefore be unchanged at every wait.
    for (int row : {1, 11, 12, 25}) {
      ASSERT_EQ(at.text[row - 1], e.shown.text[row - 1]) << "row " << row;
      ASSERT_EQ(at.attrs[row - 1], e.shown.attrs[row - 1]) << "row " << row;
    }
  }
}

TEST(FormEdit, RefusedWithoutAShownFormOrAnEditableField) {
  testing_reset_program_state();
  Form form{};
  std::int16_t field = 5;
  EXPECT_EQ(form_edit(&form, &field, nullptr), FORM_EDIT_REFUSED) << "not loaded";
  ASSERT_EQ(load_bytes(&form, patient_form().bytes()), 0);
  EXPECT_EQ(form_edit(&form, &field, nullptr), FORM_EDIT_REFUSED) << "not shown";
  // The first form has to be released before the same Form object is loaded again with another
  // file.
  form_free(&form);
  FormFile file;
  file.fields.push_back(text_field("only", 4));
  file.fields.push_back(long_field("lock", 3, 1).at(1, 2).set(38, FF_PROTECTED, 1));
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  ASSERT_EQ(form_show(&form, 1, 1), 0);
  const Picture shown = picture();
  EXPECT_EQ(form_edit(&form, &field, nullptr), FORM_EDIT_REFUSED) << "nothing to edit";
  // A refused call leaves the caller's field number alone, so the 5 set at the start is still
  // there although this form has two fields.
  EXPECT_EQ(field, 5);
  EXPECT_EQ(picture(), shown);
  form_free(&form);
}

}  // namespace
}  // namespace textui
