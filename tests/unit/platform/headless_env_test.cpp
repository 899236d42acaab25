// Headless runs from the environment: the script file, the dump file, refusals, and a program
// that gives the screen back and takes it again.
#include <gtest/gtest.h>
#include <textui/platform/headless.h>
#include <textui/platform/keyboard.h>
#include <textui/platform/screen.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace textui {
namespace {

// A scratch folder with the script; the variables set for this test process only.
class HeadlessEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_ can
    // be taken from it only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "textui-env-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Values inherited from the caller's environment would change the screen size or the dumps, so
    // each test starts without them.
    for (const char* v : {HEADLESS_ENV_SCREEN, HEADLESS_ENV_DUMP}) ::unsetenv(v);
    ::setenv(HEADLESS_ENV_SCRIPT, (dir_ + "/script").c_str(), 1);
    ::setenv(HEADLESS_ENV_DUMP_FILE, (dir_ + "/dump").c_str(), 1);
  }
  // rmdir removes only an empty folder, so both files go first. Removing a file that a test never
  // wrote fails without harm.
  void TearDown() override {
    std::remove((dir_ + "/script").c_str());
    std::remove((dir_ + "/dump").c_str());
    ::rmdir(dir_.c_str());
  }
  // The stream closes at the end of the statement, so the whole text is on disk before a start
  // reads it.
  void script(const std::string& text) { std::ofstream(dir_ + "/script") << text; }
  // A file that does not exist reads as an empty string, which is what the check for "nothing
  // written" relies on.
  std::string dump() {
    std::ifstream in(dir_ + "/dump");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string dir_;
};

TEST_F(HeadlessEnv, NotAskedWithoutTheVariable) {
  ::setenv(HEADLESS_ENV_SCRIPT, "", 1);
  // The script variable is set but empty, and that counts as not asked for rather than as a faulty
  // path.
  EXPECT_EQ(headless_env_start(), HeadlessEnvStart::not_asked);
  EXPECT_FALSE(headless_env_running());
}

TEST_F(HeadlessEnv, RefusedForAFaultyScriptOrSetting) {
  script("Enter\nNo-Such-Key\n");
  EXPECT_EQ(headless_env_start(), HeadlessEnvStart::refused);
  ::setenv(HEADLESS_ENV_SCRIPT, (dir_ + "/missing").c_str(), 1);
  EXPECT_EQ(headless_env_start(), HeadlessEnvStart::refused);
  script("Enter\n");
  ::setenv(HEADLESS_ENV_SCRIPT, (dir_ + "/script").c_str(), 1);
  ::setenv(HEADLESS_ENV_SCREEN, "0x25", 1);
  // The setting is WIDTHxHEIGHT, so "0x25" asks for a screen of 0 columns and 25 rows and is not
  // read as a hex number.
  EXPECT_EQ(headless_env_start(), HeadlessEnvStart::refused);
  EXPECT_FALSE(headless_env_running());
  EXPECT_EQ(dump(), "") << "nothing written for a run that did not start";
}

TEST_F(HeadlessEnv, StartScreenSizeAndTheScreenAtExit) {
  script("screen 1E\n|hi|\nq\n");
  ::setenv(HEADLESS_ENV_SCREEN, "20x4", 1);
  ASSERT_EQ(headless_env_start(), HeadlessEnvStart::started);
  EXPECT_EQ(screen_width(), 20);
  EXPECT_EQ(screen_height(), 4);
  // Cells are addressed from 1, column first: column 2 of row 1 holds the i of "hi".
  EXPECT_EQ(screen_cell(2, 1).ch, 'i');
  EXPECT_EQ(screen_cell(2, 1).attr, 0x1E);
  // This one read makes the run wait once and hands out one event, the two counts that open the
  // dump below.
  EXPECT_EQ(kbd_bios_read(KBD_FN_ENH_READ), key_for_char('q'));
  headless_env_stop();
  const std::string d = dump();
  // rfind with start position 0 can match only at the very beginning, so this tests for a prefix.
  EXPECT_EQ(d.rfind("--- exit, 1 waits, 1 events\nscreen 20x4,", 0), 0u) << d;
  EXPECT_NE(d.find("  1 |hi                  |\n"), std::string::npos) << d;
}

TEST_F(HeadlessEnv, ATakenAgainScreenGoesOnWithTheScript) {
  script("a\nb\n");
  ASSERT_EQ(headless_env_start(), HeadlessEnvStart::started);
  EXPECT_EQ(kbd_bios_read(KBD_FN_ENH_READ), key_for_char('a'));
  headless_env_stop();
  EXPECT_FALSE(headless_env_running());
  // The second start neither rewinds the script nor resets the counts. The next key is b, the
  // second exit reports 2 waits and 2 events, and its dump is added after the first one instead of
  // replacing it.
  ASSERT_EQ(headless_env_start(), HeadlessEnvStart::started);
  EXPECT_EQ(kbd_bios_read(KBD_FN_ENH_READ), key_for_char('b'));
  headless_env_stop();
  const std::string d = dump();
  EXPECT_NE(d.find("--- exit, 1 waits, 1 events\n"), std::string::npos) << d;
  EXPECT_NE(d.find("--- exit, 2 waits, 2 events\n"), std::string::npos) << d;
}

}  // namespace
}  // namespace textui
