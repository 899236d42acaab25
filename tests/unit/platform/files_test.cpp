// Files named by outside input: only a regular file opens, reads stay within their limits,
// and a lost write is told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <textui/platform/files.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace textui {
namespace {

namespace fs = std::filesystem;

TEST(Files, OnlyARegularFileOpens) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("textui-files-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the byte is in the file before
  // anything opens it.
  std::ofstream(dir / "plain") << "x";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: an open would block
  struct Case {
    fs::path path;
    int error;  // 0: opens
  };
  for (const Case& c : {Case{dir / "plain", 0}, Case{dir, FILE_NOT_REGULAR},
                        Case{dir / "fifo", FILE_NOT_REGULAR}, Case{"/dev/null", FILE_NOT_REGULAR},
                        Case{dir / "missing", ENOENT}, Case{dir / "plain" / "x", ENOTDIR}}) {
    // Cleared for each case, so a code left by the case before cannot pass for this one's.
    int error = 0;
    std::FILE* f = file_open_regular(c.path.c_str(), &error);
    EXPECT_EQ(f != nullptr, c.error == 0) << c.path;
    if (f != nullptr) std::fclose(f);
    if (c.error != 0) {
      EXPECT_EQ(error, c.error) << c.path;
    }
  }
  EXPECT_STREQ(file_error_text(FILE_NOT_REGULAR), "not a regular file");
  fs::remove_all(dir);
}

TEST(Files, ReadsStopAtTheirLimits) {
  std::string text = "ab\n\nabcdef\nlast";
  // The stream reads straight from text's buffer, so text must stay unchanged while a stream is
  // open on it.
  std::FILE* in = ::fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(in, nullptr);
  std::string line;
  EXPECT_EQ(file_read_line(in, 4, &line), FileLine::line);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(file_read_line(in, 4, &line), FileLine::line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(file_read_line(in, 4, &line), FileLine::too_long);
  // The sixth letter is still unread: a line of any length costs at most limit plus one bytes. The
  // stream now stands in mid-line, so the next checks open a new one.
  EXPECT_EQ(line, "abcde") << "one byte past the limit, no more";
  std::fclose(in);
  in = ::fmemopen(text.data(), text.size(), "r");
  std::string all;
  // The text has 15 bytes and the limit is 14. All 15 are in the string afterwards, since the one
  // byte past the limit is what shows that there is too much.
  EXPECT_FALSE(file_read_bounded(in, text.size() - 1, &all));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(all.size(), text.size());
  std::rewind(in);
  all.clear();
  EXPECT_TRUE(file_read_bounded(in, text.size(), &all));
  EXPECT_EQ(all, text);
  std::fclose(in);
  in = ::fmemopen(text.data(), 2, "r");
  // This stream holds only the first two bytes of the text, so the end of the data closes the
  // line. The text comes with last, and end follows on the next call.
  EXPECT_EQ(file_read_line(in, 4, &line), FileLine::last) << "a line without its newline";
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(file_read_line(in, 4, &line), FileLine::end);
  std::fclose(in);
}

TEST(Files, ALostWriteIsTold) {
  struct stat st;
  // /dev/full is a device that fails each write for lack of space. Not every system has it, so the
  // test is skipped where it is absent.
  if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full device";
  std::FILE* out = std::fopen("/dev/full", "w");
  ASSERT_NE(out, nullptr);
  // Four bytes stay in the stdio buffer, so the failure does not show until closing the file
  // flushes them.
  std::fputs("lost", out);
  EXPECT_FALSE(file_close_written(out));
  EXPECT_EQ(errno, ENOSPC);
  out = std::fopen("/dev/null", "w");
  std::fputs("kept", out);
  EXPECT_TRUE(file_close_written(out));
}

}  // namespace
}  // namespace textui
