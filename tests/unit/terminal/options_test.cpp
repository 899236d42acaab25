// The terminal options in effect: the program's record, and the user's environment over it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <textui/terminal/terminal.h>

#include "terminal_options.h"

namespace textui {
namespace {

// Each case runs in its own process; the variables are cleared first so the user's own
// settings do not leak in.
class Options : public ::testing::Test {
 protected:
  // Also called in the middle of a test to start again from an empty environment. A newly read
  // variable has to join this list, or a value in the user's shell could change the results.
  void SetUp() override {
    for (const char* v :
         {ENV_ALTSCREEN, ENV_MOUSE, ENV_ESCDELAY, ENV_CTRL_Z, ENV_SCREEN, ENV_STDERR, ENV_WHEEL,
          ENV_CURSOR, ENV_SYNC, ENV_CODEPAGE, ENV_KEYS, ENV_COLOR, ENV_NO_COLOR, ENV_PALETTE})
      unsetenv(v);
  }
};

TEST_F(Options, DefaultsAreTodaysBehaviour) {
  // A null record stands for a program that sets nothing, so the values below are the built-in
  // defaults. A screen size of 0 by 0 means that none is fixed.
  const TerminalOptions o = terminal_options_resolve(nullptr);
  EXPECT_TRUE(o.alt_screen);
  EXPECT_TRUE(o.mouse);
  EXPECT_EQ(o.esc_delay_ms, 25);
  EXPECT_FALSE(o.ctrl_z_key);
  EXPECT_EQ(o.screen_cols, 0);
  EXPECT_EQ(o.screen_rows, 0);
  EXPECT_TRUE(o.wheel);
  EXPECT_FALSE(o.focus_cursor_visible);
  EXPECT_TRUE(o.synchronized_output);
  EXPECT_TRUE(o.set_locale);
  EXPECT_EQ(o.in_fd, -1);
  EXPECT_EQ(o.out_fd, -1);
  EXPECT_EQ(o.tty_path, nullptr);
  EXPECT_EQ(o.signals, TerminalSignals::chain);
  EXPECT_EQ(o.on_lost, nullptr);
}

// The program's page, the user's over it; a page not provided is said on stderr and ignored.
TEST_F(Options, CodePageFromTheRecordAndTheEnvironment) {
  // A given page of 0 means the program names none, and a null env means the variable is unset.
  // told says whether a warning must appear.
  struct Case {
    int given;
    const char* env;
    int expect;
    bool told;
  };
  for (const Case c :
       {Case{0, nullptr, 0, false}, Case{852, nullptr, 852, false}, Case{852, "866", 866, false},
        Case{0, "1252", 0, true}, Case{850, "cp852", 850, true}, Case{1252, nullptr, 0, true},
        Case{850, "99999999999", 850, true}}) {
    TerminalOptions given;
    given.code_page = c.given;
    // The rows share one environment, so a row without a variable has to remove the one its
    // predecessor set.
    if (c.env != nullptr)
      setenv(ENV_CODEPAGE, c.env, 1);
    else
      unsetenv(ENV_CODEPAGE);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(terminal_options_resolve(&given).code_page, c.expect) << c.given;
    // Ends the capture in each round; gtest does not allow a second one to start while the first
    // is open.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(!said.empty(), c.told) << said;
    // The warning must list the pages that can be chosen, and the list must be absent when nothing
    // was refused.
    EXPECT_EQ(said.find("437, 850, 852, 857, 866, 737") != std::string::npos, c.told) << said;
  }
}

TEST_F(Options, EnvironmentOverridesTheRecordBothWays) {
  TerminalOptions given;
  // Each field is set against the variable that follows, so an override that is not applied shows
  // up as the record's value.
  given.alt_screen = false;
  given.mouse = false;
  given.ctrl_z_key = true;
  given.wheel = false;
  given.focus_cursor_visible = true;
  given.synchronized_output = false;
  given.keyboard_protocol = false;
  given.hold_stderr = false;
  given.esc_delay_ms = 300;
  given.screen_cols = 40;
  given.screen_rows = 10;
  setenv(ENV_ALTSCREEN, "1", 1);
  setenv(ENV_MOUSE, "1", 1);
  setenv(ENV_CTRL_Z, "suspend", 1);
  setenv(ENV_WHEEL, "1", 1);
  setenv(ENV_CURSOR, "hidden", 1);
  setenv(ENV_SYNC, "1", 1);
  setenv(ENV_KEYS, "progressive", 1);
  setenv(ENV_STDERR, "hold", 1);
  setenv(ENV_ESCDELAY, "100", 1);
  setenv(ENV_SCREEN, "80x25", 1);
  TerminalOptions o = terminal_options_resolve(&given);
  EXPECT_TRUE(o.alt_screen && o.mouse && o.wheel && o.synchronized_output && o.keyboard_protocol &&
              o.hold_stderr);
  EXPECT_FALSE(o.ctrl_z_key || o.focus_cursor_visible);
  EXPECT_EQ(o.esc_delay_ms, 100);
  EXPECT_EQ(o.screen_cols, 80);
  EXPECT_EQ(o.screen_rows, 25);

  // The opposite direction, now over the defaults: the screen, mouse, wheel and synchronized
  // output are on by default and must be switched off here.
  setenv(ENV_ALTSCREEN, "0", 1);
  setenv(ENV_MOUSE, "0", 1);
  setenv(ENV_CTRL_Z, "key", 1);
  setenv(ENV_WHEEL, "0", 1);
  setenv(ENV_CURSOR, "visible", 1);
  setenv(ENV_SYNC, "0", 1);
  setenv(ENV_KEYS, "legacy", 1);
  setenv(ENV_STDERR, "pass", 1);
  o = terminal_options_resolve(nullptr);
  EXPECT_FALSE(o.alt_screen || o.mouse || o.wheel || o.synchronized_output || o.keyboard_protocol ||
               o.hold_stderr);
  EXPECT_TRUE(o.ctrl_z_key && o.focus_cursor_visible);
}

TEST_F(Options, UnsetEmptyOrBadValuesKeepTheRecord) {
  // These values differ from the defaults, 300 against 25 and 40x10 against no size, so falling
  // back to the defaults instead of the record would fail the test.
  TerminalOptions given;
  given.alt_screen = false;
  given.esc_delay_ms = 300;
  given.screen_cols = 40;
  given.screen_rows = 10;
  // Set but empty counts as unset; it does not mean "0" or "1".
  setenv(ENV_ALTSCREEN, "", 1);
  setenv(ENV_CTRL_Z, "sometimes", 1);
  setenv(ENV_ESCDELAY, "fast", 1);
  setenv(ENV_SCREEN, "big", 1);
  const TerminalOptions o = terminal_options_resolve(&given);
  EXPECT_FALSE(o.alt_screen);
  EXPECT_FALSE(o.ctrl_z_key);
  EXPECT_EQ(o.esc_delay_ms, 300);
  EXPECT_EQ(o.screen_cols, 40);
  EXPECT_EQ(o.screen_rows, 10);
}

TEST_F(Options, LimitsApplyToTheRecordToo) {
  TerminalOptions given;
  // Values that are too large are cut to the limit: 99999 to 2000 ms, 500 columns to 132 and 999
  // rows to 255.
  given.esc_delay_ms = 99999;
  given.screen_cols = 500;
  given.screen_rows = 999;
  TerminalOptions o = terminal_options_resolve(&given);
  EXPECT_EQ(o.esc_delay_ms, 2000);
  EXPECT_EQ(o.screen_cols, 132);
  EXPECT_EQ(o.screen_rows, 255);
  // A negative delay gives the default of 25; it is not raised to 0, which would be a delay in its
  // own right.
  given.esc_delay_ms = -1;
  given.screen_cols = 80;
  given.screen_rows = 0;  // half a size is none
  o = terminal_options_resolve(&given);
  EXPECT_EQ(o.esc_delay_ms, 25);
  EXPECT_EQ(o.screen_cols, 0);
  EXPECT_EQ(o.screen_rows, 0);
}

TEST_F(Options, SettingsAreTheDefaultsUntilSet) {
  setenv(ENV_ALTSCREEN, "0", 1);
  // Nothing has been set yet, so the settings come from the defaults with the environment over
  // them.
  EXPECT_FALSE(terminal_settings().alt_screen);
  TerminalOptions mine;
  mine.wheel = false;
  terminal_settings_set(mine);
  EXPECT_FALSE(terminal_settings().wheel);
  // The variable still says "0", yet the record's own value is returned: once set, the settings
  // are taken as given and the environment is not applied to them.
  EXPECT_TRUE(terminal_settings().alt_screen);
}

// A value that is no setting is quoted in the warning: escaped, cut, never sent as it is.
TEST_F(Options, AWarningQuotesTheValueItIgnores) {
  // Ten bytes of terminal control sequence, ESC and BEL included, and 100000 letters make the
  // 100010 bytes that the warning reports.
  const std::string hostile = "\x1b]0;PWNED\x07" + std::string(100000, 'A');
  for (const char* name :
       {ENV_MOUSE, ENV_SCREEN, ENV_CODEPAGE, ENV_COLOR, ENV_PALETTE, ENV_ALTSCREEN}) {
    // Removes the variable of the previous round, whose warning would otherwise appear again and
    // count towards the length checked below.
    SetUp();
    setenv(name, hostile.c_str(), 1);
    testing::internal::CaptureStderr();
    terminal_options_resolve(nullptr);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(std::string(name) + "=\"\\x1B]0;PWNED\\x07AAA"), std::string::npos) << told;
    EXPECT_NE(told.find("\"... (100010 bytes)"), std::string::npos) << told;
    // The ESC may appear only in its written-out form, since a raw one on stderr would be carried
    // out by the terminal as a command.
    EXPECT_EQ(told.find('\x1b'), std::string::npos) << name;
    EXPECT_LT(told.size(), 300u) << name;
  }
}

// Kept for the caller to say later (once stderr is held), none of it on stderr now.
TEST_F(Options, WarningsKeptWhereTheCallerAsks) {
  // The palette is set first but its warning is expected second: the order follows the resolver's
  // checks, not the order in which variables were set.
  setenv(ENV_PALETTE, "#12", 1);
  setenv(ENV_MOUSE, "2", 1);
  std::string said;
  testing::internal::CaptureStderr();
  terminal_options_resolve(nullptr, &said);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(said,
            "textui: TEXTUI_MOUSE=\"2\" is neither 1 nor 0; ignored\n"
            "textui: TEXTUI_PALETTE=\"#12\" is neither vga nor sixteen #RRGGBB; ignored\n");
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

// Clears the three colour variables both before and after each test, so nothing set here reaches a
// later test in the same process.
class ColourOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {ENV_COLOR, ENV_NO_COLOR, ENV_PALETTE}) unsetenv(v);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ColourOptions, NoColorTextuiColorAndPalette) {
  EXPECT_EQ(terminal_options_resolve(nullptr).colour, TerminalColour::automatic);
  setenv(ENV_NO_COLOR, "", 1);  // set but empty: no-color.org says it does nothing
  EXPECT_EQ(terminal_options_resolve(nullptr).colour, TerminalColour::automatic);
  setenv(ENV_NO_COLOR, "1", 1);
  EXPECT_EQ(terminal_options_resolve(nullptr).colour, TerminalColour::mono);
  // NO_COLOR stays set to "1" through these rows, so they show that the more specific variable
  // wins over it. For "many" the result is mono, not automatic, because a refused value falls back
  // to what NO_COLOR chose.
  const struct {
    const char* value;
    TerminalColour want;
  } cases[] = {{"16", TerminalColour::ansi16},
               {"256", TerminalColour::ansi256},
               {"rgb", TerminalColour::rgb},
               {"mono", TerminalColour::mono},
               {"many", TerminalColour::mono}};  // refused: NO_COLOR's choice stays
  for (const auto& c : cases) {
    setenv(ENV_COLOR, c.value, 1);
    EXPECT_EQ(terminal_options_resolve(nullptr).colour, c.want) << c.value;
  }
  TerminalOptions given;
  given.palette = "vga";
  // Compares the text and not the pointer, so it does not matter whether the resolver copies the
  // name.
  EXPECT_STREQ(terminal_options_resolve(&given).palette, "vga");
  setenv(ENV_PALETTE, "#12", 1);  // refused: the program's stays
  EXPECT_STREQ(terminal_options_resolve(&given).palette, "vga");
  given.palette = "bright";  // not a palette: none
  unsetenv(ENV_PALETTE);
  EXPECT_EQ(terminal_options_resolve(&given).palette, nullptr);
}

}  // namespace
}  // namespace textui
