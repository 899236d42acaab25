// The form file writer: what it writes reads back as it was (every type, date codes kept),
// its refusals, and texts cut at the file's limits.
#include <textui/forms.h>

#include <gtest/gtest.h>

#include <string>

#include "forms_test_support.h"

namespace textui {
namespace {

// Checks form_write by round trip and by hand-built forms. The round trip assembles a file in
// memory, loads it with form_read_raw through a temporary stream and compares the bytes written
// from that form with the source. The other tests fill a Form directly to reach refusals and
// overlong texts that the file builder is not used for. A successful write returns 0, and a
// refused one returns 1 with the output emptied.
Bytes written(const Form& form) {
  // Starts with junk so that a writer that appended instead of replacing would spoil every
  // comparison.
  Bytes out{1, 2, 3};
  EXPECT_EQ(form_write(&form, &out), 0);
  return out;
}

// The reader takes a stream, so the bytes go through a temporary file, which has to be rewound
// because writing leaves the position at its end. The caller releases the returned form with
// form_free.
Form read_raw(const Bytes& bytes) {
  Form form;
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  EXPECT_EQ(form_read_raw(&form, f, nullptr), 0);
  std::fclose(f);
  return form;
}

TEST(FormWrite, ReadsBackByteForByteForEveryType) {
  testing_reset_program_state();
  FormFile file;
  file.title = "Every type";
  file.fields.push_back(text_field("Name:", 5));
  // 0xFFFFFF9C is -100 as a 32-bit two's complement number, so a negative value passes through
  // four raw bytes.
  file.fields.push_back(
      long_field("n", 5, -42).set(15, 1, 1).set(16, 1, 1).set(20, 0xFFFFFF9Cu, 4).set(24, 999, 4));
  // -0.0 compares equal to 0.0, so only the comparison of bytes can notice a lost sign.
  file.fields.push_back(FieldRec("d", FT_DOUBLE, 9)
                            .set(11, 2, 1)
                            .set(16, 1, 1)
                            .set(28, double_bits(1e5), 8)
                            .set(40, double_bits(-0.0), 8));
  file.fields.push_back(string_field("s", 6)
                            .set(17, 1, 1)
                            .set(18, 1, 1)
                            .set(38, FF_PROTECTED, 1)
                            .raw(std::string("ab\0\0\0\0", 6))
                            .text("aux"));
  file.fields.push_back(string_field("bare", 4));
  // The date codes have to come back as codes. Had they been turned into day numbers on the way,
  // the bytes would differ and would depend on the day of the run.
  file.fields.push_back(FieldRec("due", FT_DATE, 8)
                            .set(12, 2, 1)
                            .set(15, 1, 1)
                            .set(20, DATE_YESTERDAY, 2)
                            .set(22, 36524, 2)
                            .set(40, DATE_TODAY, 2));
  file.fields.push_back(FieldRec("yes", FT_LOGICAL, 3).set(12, 1, 1).set(40, 1, 1));
  file.fields.push_back(choice_field("plan", 7, 2, 3, "A|B||C"));
  Bytes expected = file.bytes();
  // Only four header bytes are expected to survive the round trip; the writer leaves the rest of
  // the header zero, whatever the source file held there.
  std::fill(expected.begin(), expected.begin() + FORM_HEADER_SIZE, 0);
  for (int at : {0, 22, 24, 41}) expected[static_cast<std::size_t>(at)] = file.bytes()[at];

  Form form = read_raw(file.bytes());
  EXPECT_EQ(written(form), expected);
  form_free(&form);
}

TEST(FormWrite, RefusesWhatNoFileCanHoldAndLeavesNothing) {
  Form form{};
  FormField field{};
  form.field_count = 1;
  Bytes out{1};
  EXPECT_EQ(form_write(&form, &out), 1) << "a field missing";
  EXPECT_TRUE(out.empty());
  form.fields[0] = &field;
  form.field_count = FORM_MAX_FIELDS + 1;
  // Filled again because the first refusal emptied it; otherwise the second check would pass
  // without the writer doing anything.
  out = {1};
  EXPECT_EQ(form_write(&form, &out), 1) << "too many fields";
  EXPECT_TRUE(out.empty());
}

TEST(FormWrite, CutsTextsAtTheFilesLimits) {
  Form form{};
  FormField list{}, entry{};
  std::string long_list(300, 'x');
  std::memcpy(list.name, "123456789", 9);  // no terminator: 8 characters are the name
  list.type = FT_CHOICE;
  list.choice_list = long_list.data();
  std::string initial = "abcdef";
  entry.type = FT_STRING;
  entry.width = 3;
  entry.has_initial = 1;
  entry.value.as_text = initial.data();
  std::memset(form.title, 'T', sizeof form.title);
  // The form only borrows these local objects, so it is not handed to form_free.
  form.fields[0] = &list;
  form.fields[1] = &entry;
  form.field_count = 2;
  const Bytes out = written(form);
  const std::size_t first = FORM_HEADER_SIZE + FORM_RECORD_SIZE;
  // After the first record come the list's 48 bytes, a length byte and 255 of its 300 characters,
  // the most one byte can count, then the entry's 48 bytes and 3 characters of "abcdef", cut at
  // the field's width. This is an ASSERT because the checks below index by these offsets.
  ASSERT_EQ(out.size(), first + 48 + 1 + 255 + 48 + 3);
  EXPECT_EQ(out[FORM_HEADER_SIZE + 4 + FORM_TITLE_MAX], 0) << "the title's terminator";
  // The explicit length 9 keeps the terminating zero in the expected string, so the byte after the
  // eight name characters is compared too.
  EXPECT_EQ(std::string(out.begin() + first, out.begin() + first + 9),
            std::string("12345678\0", 9));
  EXPECT_EQ(out[first + 48], 255);
  EXPECT_EQ(std::string(out.end() - 3, out.end()), "abc");
}

}  // namespace
}  // namespace textui
