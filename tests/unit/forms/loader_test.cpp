// The form file loader: header, records and their data, date codes, refusals, truncated
// files, and the rules that find a file by name.
#include <textui/forms.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <textui/platform/files.h>

#include "forms_test_support.h"

namespace textui {
namespace {

namespace fs = std::filesystem;

// The state shared by a refused load and a freed form: not loaded, and no fields counted. Callers
// use it after both.
void expect_refused(const Form& form) {
  EXPECT_EQ(form.state, FORM_NOT_LOADED);
  EXPECT_EQ(form.field_count, 0);
}

// Each of bytes 0, 22, 24 and 41 is spoiled in turn in a file that otherwise loads, so a refusal
// can only come from that byte.
TEST(LoadHeader, OnlyTheFourMarkedBytesCount) {
  testing_reset_program_state();
  FormFile file;
  file.fields.push_back(long_field("n", 3, 5));
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0) << "filler in every other header byte";
  form_free(&form);
  for (int offset : {0, 22, 24, 41}) {
    Bytes b = file.bytes();
    // Flipping bit 0x20 turns 'T' (0x54) into 't' (0x74) and 'K' into 'k', so the match is also
    // shown to be case-sensitive. The digits become control bytes: '3' (0x33) turns into 0x13.
    b[static_cast<std::size_t>(offset)] ^= 0x20;  // "t" for "T", and so on
    FormLoadError err{};
    EXPECT_EQ(load_bytes(&form, b, &err), 1) << "byte " << offset;
    expect_refused(form);
    // The error names the very byte that was spoiled, counted from the start of the file.
    EXPECT_EQ(err.offset, offset);
  }
}

TEST(LoadSample, EveryFieldAsItsReadmeSays) {
  HeadlessConfig cfg;
  // The clock is set before the load because the file's "due" field is compared with today's date
  // further down.
  cfg.clock_seconds = 1'700'000'000;
  testing_reset_program_state(cfg);
  Form form;
  ASSERT_EQ(form_load(&form, fixture("sample.CFO").c_str()), 0);
  EXPECT_EQ(form.state, FORM_LOADED);
  EXPECT_EQ(form.on_change, nullptr);
  EXPECT_EQ(form.width, 60);
  EXPECT_EQ(form.height, 16);
  EXPECT_EQ(form.border_style, 1);
  EXPECT_EQ(form.colour, 0x30);
  EXPECT_EQ(form.title_colour, 0x3F);
  EXPECT_STREQ(form.title, "Sample of every field type");
  // ASSERT, not EXPECT: the code below indexes all 17 fields and would read past the loaded ones
  // if the count were smaller.
  ASSERT_EQ(form.field_count, 17);
  struct Expect {
    const char* name;
    std::uint8_t type, width, column, row, colour;
  };
  // Listed in file order, which is also the order in form.fields. Labels are fields of their own
  // with an empty name, so most inputs follow their label by one place.
  const Expect fields[] = {
      {"", FT_TEXT, 10, 2, 1, 0x30},          {"count", FT_LONG, 5, 14, 1, 0x1E},
      {"", FT_TEXT, 10, 2, 2, 0x30},          {"price", FT_DOUBLE, 9, 14, 2, 0x1E},
      {"", FT_TEXT, 10, 2, 3, 0x30},          {"name", FT_STRING, 20, 14, 3, 0x1F},
      {"note", FT_STRING, 12, 14, 4, 0x1F},   {"", FT_TEXT, 10, 2, 5, 0x30},
      {"born", FT_DATE, 8, 14, 5, 0x1E},      {"", FT_TEXT, 10, 2, 6, 0x30},
      {"due", FT_DATE, 8, 14, 6, 0x1E},       {"", FT_TEXT, 10, 2, 7, 0x30},
      {"member", FT_LOGICAL, 3, 14, 7, 0x1E}, {"", FT_TEXT, 10, 2, 8, 0x30},
      {"plan", FT_CHOICE, 10, 14, 8, 0x1E},   {"pin", FT_STRING, 4, 14, 9, 0x1E},
      {"MENU", FT_LONG, 2, 40, 1, 0x1E},
  };
  // Worked out by the library under the same clock, so the expected dates hold whatever day the
  // clock is set to.
  const std::uint16_t today = date_parse("TODAY", 1);
  const std::string tomorrow = date_format(static_cast<std::uint16_t>(today + 1), DATE_MDY);
  // What field_format returns for each field, always filled to the field's width: numbers are
  // right-aligned (-42 in width 5 gives two leading blanks), while strings and choices are padded
  // on the right ("Plus" plus six blanks for width 10).
  const std::string shown[] = {"    Count:",
                               "  -42",
                               "    Price:",
                               "  1234.50",
                               "     Name:",
                               "Ada" + std::string(17, ' '),
                               std::string(12, ' '),
                               "     Born:",
                               "01.03.92",
                               "      Due:",
                               tomorrow,
                               "   Member:",
                               "YES",
                               "     Plan:",
                               "Plus      ",
                               "1234",
                               " 7"};
  for (int i = 0; i < 17; ++i) {
    const FormField& f = *form.fields[i];
    // The trace counts from 1, as form_find_field and the field number in a load error do.
    SCOPED_TRACE(i + 1);
    EXPECT_STREQ(f.name, fields[i].name);
    EXPECT_EQ(f.type, fields[i].type);
    EXPECT_EQ(f.width, fields[i].width);
    EXPECT_EQ(f.column, fields[i].column);
    EXPECT_EQ(f.row, fields[i].row);
    EXPECT_EQ(f.colour, fields[i].colour);
    EXPECT_EQ(field_format(&f), shown[i]);
  }
  const FormField& count = *form.fields[1];
  EXPECT_EQ(count.value.as_long, -42);
  EXPECT_TRUE(count.has_min && count.has_max);
  EXPECT_EQ(count.min.as_long, -99);
  EXPECT_EQ(count.max.as_long, 9999);
  const FormField& price = *form.fields[3];
  EXPECT_EQ(price.decimals, 2);
  EXPECT_EQ(price.value.as_double, 1234.5);
  // Whether a limit exists is told by the flag and not by the value: the lower limit here is 0.0
  // and is still a limit.
  EXPECT_TRUE(price.has_min);
  EXPECT_FALSE(price.has_max);
  EXPECT_EQ(price.min.as_double, 0.0);
  EXPECT_STREQ(form.fields[5]->aux_text, "free text kept with the field");
  EXPECT_STREQ(form.fields[6]->value.as_text, "");
  // A field without auxiliary text has a null pointer, whereas an empty string value is a real,
  // empty text. Readers of aux_text must check for null.
  EXPECT_EQ(form.fields[6]->aux_text, nullptr);
  EXPECT_EQ(form.fields[8]->value.as_date, 33663);
  EXPECT_EQ(form.fields[8]->format, DATE_DMY);
  const FormField& due = *form.fields[10];
  EXPECT_EQ(due.format, DATE_MDY);
  EXPECT_EQ(due.value.as_date, today + 1);
  EXPECT_EQ(due.min.as_date, today);
  EXPECT_EQ(form.fields[12]->value.as_byte, 1);
  EXPECT_EQ(form.fields[12]->format, LOGICAL_YES_NO);
  // Choice values count from 1, so 2 selects "Plus" from the list "Basic|Plus|Premium".
  EXPECT_EQ(form.fields[14]->value.as_byte, 2);
  EXPECT_EQ(form.fields[14]->choice_count, 3);
  EXPECT_STREQ(form.fields[14]->choice_list, "Basic|Plus|Premium");
  // The hidden flag does not change what field_format returns: the table above expects "1234" in
  // clear for this field.
  EXPECT_EQ(form.fields[15]->flags, FF_HIDDEN | FF_PROTECTED);
  EXPECT_EQ(form.fields[16]->flags, FF_APP_B);
  EXPECT_EQ(form.fields[16]->value.as_long, 7);
  // The name is matched without regard to case, and the result is the field's number from 1: 17
  // stands for fields[16].
  EXPECT_EQ(form_find_field(&form, "menu", nullptr), 17);
  form_free(&form);
  expect_refused(form);
}

// Cuts the sample at every length from 0 to one byte short of whole, so a break inside the header,
// a record or a field's data is each tried. The same Form is reused without form_free, relying on
// a refused load holding nothing.
TEST(LoadSample, EveryTruncationIsRefusedWithNothingHeld) {
  testing_reset_program_state();
  const Bytes whole = read_file(fixture("sample.CFO"));
  ASSERT_EQ(whole.size(), 1085u);
  Form form;
  // The whole file must load first; otherwise the refusals below would say nothing about
  // truncation.
  ASSERT_EQ(load_bytes(&form, whole), 0);
  form_free(&form);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    FormLoadError err{};
    // ASSERT stops at the first bad length instead of reporting up to a thousand of them.
    ASSERT_EQ(load_bytes(&form, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &err),
              1)
        << "cut after " << n << " bytes";
    ASSERT_EQ(form.state, FORM_NOT_LOADED);
    ASSERT_EQ(form.field_count, 0);
    ASSERT_GE(err.offset, 0);
    // The reported offset may equal the cut itself, when the file ends just where the next item
    // should begin, but it never lies beyond the bytes present. For n = 0 the two bounds leave
    // only 0.
    ASSERT_LE(err.offset, static_cast<long>(n));
  }
  Bytes longer = whole;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_EQ(load_bytes(&form, longer), 0) << "bytes after the last field are ignored";
  form_free(&form);
}

// A file of just the header and form record, 59 + 92 = 151 bytes, is a valid form. An empty form
// differs from a refused one by its state, not by its field count.
TEST(LoadFields, ZeroFieldsLoad) {
  testing_reset_program_state();
  Form form;
  ASSERT_EQ(load_bytes(&form, FormFile{}.bytes()), 0);
  EXPECT_EQ(form.state, FORM_LOADED);
  EXPECT_EQ(form.field_count, 0);
  form_free(&form);
}

// Byte 17 of a string's record says that an initial value follows, byte 18 that auxiliary text
// follows. The initial value has no length byte and takes width bytes; the auxiliary text comes
// after it with a length byte.
TEST(LoadFields, StringInitialTakesExactlyWidthBytes) {
  testing_reset_program_state();
  FormFile file;
  // The length 5 is given to std::string because the literal holds zero bytes and would otherwise
  // be cut to "ab". The "q" after them must be consumed from the file but not show in the value.
  file.fields.push_back(
      string_field("s", 5).set(17, 1, 1).set(18, 1, 1).raw(std::string("ab\0\0q", 5)).text("zz"));
  file.fields.push_back(string_field("t", 3).set(17, 0, 1));
  file.fields.push_back(string_field("u", 4).set(17, 1, 1).raw("wxyz"));
  // A check on alignment: its 12 comes out right only if the strings before it consumed exactly
  // their own bytes, including none for "t".
  file.fields.push_back(long_field("n", 3, 12));
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  ASSERT_EQ(form.field_count, 4);
  EXPECT_STREQ(form.fields[0]->value.as_text, "ab");
  EXPECT_STREQ(form.fields[0]->aux_text, "zz");
  EXPECT_STREQ(form.fields[1]->value.as_text, "");
  EXPECT_EQ(form.fields[1]->aux_text, nullptr);
  EXPECT_STREQ(form.fields[2]->value.as_text, "wxyz") << "the text ends after width bytes";
  EXPECT_EQ(form.fields[3]->value.as_long, 12);
  form_free(&form);
}

TEST(LoadFields, DateCodesResolvedAtLoad) {
  testing_reset_program_state();
  const std::uint16_t today = date_parse("TODAY", 1);
  FormFile file;
  // initial TODAY, min YESTERDAY without its has-limit byte, max TOMORROW with it.
  file.fields.push_back(FieldRec("d", FT_DATE, 8)
                            .set(40, DATE_TODAY, 2)
                            .set(20, DATE_YESTERDAY, 2)
                            .set(22, DATE_TOMORROW, 2)
                            .set(16, 1, 1));
  // min YESTERDAY with its byte, initial YESTERDAY.
  file.fields.push_back(FieldRec("e", FT_DATE, 8)
                            .set(40, DATE_YESTERDAY, 2)
                            .set(20, DATE_YESTERDAY, 2)
                            .set(15, 1, 1));
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  EXPECT_EQ(form.fields[0]->value.as_date, today);
  // Byte 15 announces a lower limit and byte 16 an upper one. Here only byte 16 is set, so the
  // code in max becomes a date while the one in min stays a raw code. Check has_min before using
  // min as a date.
  EXPECT_EQ(form.fields[0]->min.as_date, DATE_YESTERDAY) << "no lower limit: kept as read";
  EXPECT_EQ(form.fields[0]->max.as_date, today + 1);
  EXPECT_EQ(form.fields[1]->value.as_date, today - 1);
  EXPECT_EQ(form.fields[1]->min.as_date, today - 1);
  form_free(&form);
}

TEST(LoadFields, RefusalsSayWhichFieldRuleAndOffset) {
  testing_reset_program_state();
  struct Case {
    const char* what;
    FormFile file;
    // Counted from 1; 0 means the file was refused before any field was reached.
    std::int16_t field;
    long offset;
    const char* rule_part;
  };
  // Leaving count at -1 announces the true number of fields; another value lets the announced
  // count disagree with the fields present.
  auto with = [](std::vector<FieldRec> fields, int count = -1) {
    FormFile f;
    f.fields = std::move(fields);
    f.count = count;
    return f;
  };
  // The first field record starts after the header and form record, 59 + 92 = 151. The second
  // starts 48 bytes later, which holds only where the first field has no data after its record, as
  // with a long field.
  const long first = 151, second = 151 + 48;
  // The offset points at the offending value in a record, or at the place where the bytes ran out.
  // In "text cut" the length byte promises 9 characters and 3 follow, so the file ends at 151 + 48
  // + 1 + 3 = first + 52. In "width 3, initial 1000" the value needs four places, and its bytes
  // begin at 40 in the second record.
  const Case cases[] = {
      {"width 3, initial 1000", with({long_field("a", 3, 5), long_field("b", 3, 1000)}), 2,
       second + 40, "initial value"},
      {"type 0", with({FieldRec("a", 0, 3)}), 1, first + 9, "type 0"},
      {"type 8", with({long_field("a", 3, 5), FieldRec("b", 8, 3)}), 2, second + 9, "type 8"},
      {"choice 0 of 3", with({choice_field("c", 5, 0, 3, "a|b|c")}), 1, first + 40, "initial"},
      {"count 129", with({}, 129), 0, 59, "over 128"},
      {"count 2, one field", with({long_field("a", 3, 5)}, 2), 2, second, "field record"},
      {"text cut",
       with({FieldRec("", FT_TEXT, 5)
                 .raw("\x09"
                      "abc")}),
       1, first + 52, "fixed text"},
      {"list cut", with({FieldRec("c", FT_CHOICE, 5).set(40, 1, 1).set(41, 1, 1)}), 1, first + 48,
       "choice list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form form;
    FormLoadError err{};
    EXPECT_EQ(load_bytes(&form, c.file.bytes(), &err), 1);
    expect_refused(form);
    EXPECT_EQ(err.field, c.field);
    EXPECT_EQ(err.offset, c.offset);
    // Only a part of the rule is compared, so the rest of the wording may change freely.
    EXPECT_NE(std::string(err.rule).find(c.rule_part), std::string::npos) << err.rule;
  }
}

// Tries the upper bounds together: 128 fields, and texts of 255 characters, the most one length
// byte can announce.
TEST(LoadFields, MostFieldsAndLongestTexts) {
  testing_reset_program_state();
  FormFile file;
  file.title = std::string(80, 'T');  // no terminator among the 77 title bytes
  for (int i = 0; i < 128; ++i) file.fields.push_back(text_field(std::string(255, 'x'), 10));
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  EXPECT_EQ(form.field_count, 128);
  // The file holds 77 title bytes, all 'T' here; the loaded title keeps 76 and a terminator.
  EXPECT_EQ(std::string(form.title), std::string(76, 'T'));
  EXPECT_EQ(std::string(form.fields[127]->fixed_text), std::string(255, 'x'));
  form_free(&form);
  // One field more, the 129th, and the whole file is refused; none of the 128 good ones are kept.
  file.fields.push_back(text_field("x", 1));
  EXPECT_EQ(load_bytes(&form, file.bytes()), 1);
  expect_refused(form);
}

TEST(LoadFields, NameWithoutTerminatorIsCut) {
  testing_reset_program_state();
  FormFile file;
  FieldRec f = long_field("", 3, 1);
  // Nine bytes fill the eight of the name and the one after it, where a terminator would be. A
  // tenth would overwrite the type at byte 9.
  std::memset(f.rec, 'N', 9);
  file.fields.push_back(f);
  Form form;
  ASSERT_EQ(load_bytes(&form, file.bytes()), 0);
  EXPECT_STREQ(form.fields[0]->name, "NNNNNNNN");
  form_free(&form);
}

// Finding the file: each case runs in its own process, so the directory and the
// environment may change.
class LoadByName : public ::testing::Test {
 protected:
  // With FORMS unset and PATH empty, a form can only be found where the test itself put one.
  // Relative names resolve in the scratch directory cwd.
  void SetUp() override {
    testing_reset_program_state();
    unsetenv("FORMS");
    setenv("PATH", "", 1);
    ASSERT_EQ(chdir(cwd.path.c_str()), 0);
  }
  // A form file whose field count tells the files apart.
  static void put(const fs::path& path, int fields) {
    fs::create_directories(path.parent_path());
    FormFile f;
    for (int i = 0; i < fields; ++i) f.fields.push_back(long_field("n", 3, i));
    write_file(path, f.bytes());
  }
  // Returns the field count of the file that was found, which tells which file it was, or -1 for a
  // refusal. Only a loaded form is freed.
  int loaded(const std::string& name) {
    Form form;
    if (form_load(&form, name.c_str()) != 0) {
      expect_refused(form);
      return -1;
    }
    int n = form.field_count;
    form_free(&form);
    return n;
  }
  ScratchDir cwd, other;
};

TEST_F(LoadByName, DefaultNameAndExtension) {
  put(cwd.path / "ZOLFORM.CFO", 1);
  put(cwd.path / "x.CFO", 2);
  put(cwd.path / "x.frm", 3);
  // A decoy: "x" must lead to x.CFO, never to the file with the bare name.
  put(cwd.path / "x", 4);
  EXPECT_EQ(loaded(""), 1);
  EXPECT_EQ(loaded("x"), 2);
  EXPECT_EQ(loaded("x.frm"), 3);
  // The default name is sought inside the directory given; the ZOLFORM.CFO in the current
  // directory is no substitute.
  EXPECT_EQ(loaded("sub/"), -1);
  put(cwd.path / "sub" / "ZOLFORM.CFO", 5);
  EXPECT_EQ(loaded("sub/"), 5);
  // An extension with nothing before it counts as no name, so the default name is used here too.
  EXPECT_EQ(loaded("sub/.CFO"), 5);
}

// Needs a file system that tells case apart; otherwise the three names put here would be a single
// file.
TEST_F(LoadByName, LettersAreMatchedCaseBlindWhenTheExactNameIsMissing) {
  put(cwd.path / "PULLDOWN.CFO", 1);
  EXPECT_EQ(loaded("pulldown"), 1);
  put(cwd.path / "pulldown.cfo", 2);
  EXPECT_EQ(loaded("pulldown"), 1) << "the first in byte order";
  put(cwd.path / "pulldown.CFO", 3);
  EXPECT_EQ(loaded("pulldown"), 3) << "the exact name first";
  // No file has exactly this spelling, so all three match case-blind. Capitals sort before small
  // letters in byte order ('P' is 0x50, 'p' 0x70), which makes PULLDOWN.CFO the first.
  EXPECT_EQ(loaded("PullDown.Cfo"), 1);
}

TEST_F(LoadByName, FormsWithAndWithoutTrailingSlash) {
  put(other.path / "f.CFO", 2);
  setenv("FORMS", other.path.c_str(), 1);
  EXPECT_EQ(loaded("f"), 2);
  setenv("FORMS", (other.path.string() + "/").c_str(), 1);
  EXPECT_EQ(loaded("f"), 2);
  // Put in place only now, so that the two lookups above had to go through FORMS.
  put(cwd.path / "f.CFO", 1);
  EXPECT_EQ(loaded("f"), 1) << "the name as given comes first";
}

TEST_F(LoadByName, FormsBeforeThePathAndUnsetFormsGoesStraightThere) {
  ScratchDir forms, path1, path2;
  put(forms.path / "g.CFO", 1);
  put(path2.path / "g.CFO", 2);
  setenv("PATH", (path1.path.string() + ":" + path2.path.string()).c_str(), 1);
  // The first PATH entry is still empty of forms, so the search has to go on to the second.
  EXPECT_EQ(loaded("g"), 2);
  setenv("FORMS", forms.path.c_str(), 1);
  EXPECT_EQ(loaded("g"), 1);
  setenv("FORMS", path1.path.c_str(), 1);  // FORMS without the file: on along the path
  EXPECT_EQ(loaded("g"), 2);
  put(path1.path / "g.CFO", 3);
  unsetenv("FORMS");
  EXPECT_EQ(loaded("g"), 3) << "PATH entries in order";
  // A leading colon makes an empty first entry. The form lies in the current directory, where the
  // name as given is tried first.
  setenv("PATH", (std::string(":") + path2.path.string()).c_str(), 1);
  put(cwd.path / "h.CFO", 4);
  EXPECT_EQ(loaded("h"), 4);
}

// The same f.CFO is put within reach of the current directory, FORMS and PATH, so a search that
// dropped the directory part or carried on elsewhere would find one and fail the test.
TEST_F(LoadByName, ADirectoryPartThatFailsEndsTheSearch) {
  put(other.path / "f.CFO", 2);
  setenv("FORMS", other.path.c_str(), 1);
  setenv("PATH", other.path.c_str(), 1);
  put(cwd.path / "f.CFO", 1);
  EXPECT_EQ(loaded("missing/f"), -1);
  EXPECT_EQ(loaded((other.path / "f").string()), 2);
  FormLoadError err{};
  Form form;
  EXPECT_EQ(form_load_explained(&form, "missing/f", &err), 1);
  EXPECT_NE(std::string(err.rule).find("not found"), std::string::npos) << err.rule;
}

TEST_F(LoadByName, OnlyRegularFilesAndPathsUpTo255Characters) {
  fs::create_directories(cwd.path / "d.CFO");
  put(other.path / "d.CFO", 1);
  setenv("FORMS", other.path.c_str(), 1);
  EXPECT_EQ(loaded("d"), 1) << "a directory of the name is passed over";
  // 251 letters and the four of ".CFO" make 255, the longest path accepted; the limit counts the
  // extension that the loader adds.
  const std::string name251(251, 'a');
  put(cwd.path / (name251 + ".CFO"), 2);
  EXPECT_EQ(loaded(name251), 2) << "255 characters";
  EXPECT_EQ(loaded(name251 + "a"), -1) << "256 characters";
  FormLoadError err{};
  Form form;
  EXPECT_EQ(form_load_explained(&form, (name251 + "a").c_str(), &err), 1);
  // The rule mentions the limit, so an overlong name is told apart from a file that is merely
  // missing.
  EXPECT_NE(std::string(err.rule).find("255"), std::string::npos) << err.rule;
}

TEST_F(LoadByName, AFileThatIsThereButCannotBeOpenedIsNamedWithItsReason) {
  fs::create_directories(cwd.path / "dir.CFO");
  // A link that points to itself: the name exists, but opening it fails with ELOOP.
  fs::create_symlink("loop.CFO", cwd.path / "loop.CFO");
  put(cwd.path / "locked.CFO", 1);
  // Without permissions the file still can be removed at the end, since deletion depends on the
  // directory's mode, not the file's.
  fs::permissions(cwd.path / "locked.CFO", fs::perms::none);
  struct Case {
    const char* name;
    // Zero when no such file exists; otherwise the errno value or FILE_NOT_REGULAR that explains
    // why an existing one could not be opened.
    int error;
    std::string rule;
  };
  std::vector<Case> cases = {
      {"dir", FILE_NOT_REGULAR, "form file \"dir.CFO\": not a regular file"},
      {"loop", ELOOP, "form file \"loop.CFO\": Too many levels of symbolic links"},
      {"nowhere", 0, "form file \"nowhere.CFO\" not found"},
      {"sub/nowhere", 0, "form file \"sub/nowhere.CFO\" not found"},
  };
  // Root opens any file whatever its mode.
  if (geteuid() != 0)
    cases.push_back({"locked", EACCES, "form file \"locked.CFO\": Permission denied"});
  for (const Case& c : cases) {
    FormLoadError err{};
    Form form;
    EXPECT_EQ(form_load_explained(&form, c.name, &err), 1) << c.name;
    EXPECT_EQ(err.open_error, c.error) << c.name;
    // No byte was read, so there is no position to report; refusals of a file's contents give an
    // offset of 0 or more.
    EXPECT_EQ(err.offset, -1) << c.name;
    EXPECT_EQ(std::string(err.rule), c.rule) << c.name;
  }
  // The search goes on past what cannot be opened, and a file found later is loaded.
  put(other.path / "dir.CFO", 2);
  setenv("PATH", other.path.c_str(), 1);
  EXPECT_EQ(loaded("dir"), 2);
}

}  // namespace
}  // namespace textui
