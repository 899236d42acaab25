// get_event and read_key: the mouse probe, clicks on release, the toggle key, normalisation.
#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/platform/platform.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "testing.h"

namespace textui {
namespace {

// Key codes compare by name, so a failure reads "Grey-Up" rather than 18656.
#define EXPECT_KEY(got, want) EXPECT_EQ(key_name(got), key_name(want))

// Columns and rows count from 0, as mouse_last_position reports them: left(10, 3) reaches the
// driver as 80, 24, eight units to a cell, and is read back as 10, 3.
HeadlessEvent left(int col, int row) { return hclick(MOUSE_BUTTON_LEFT, col, row); }
HeadlessEvent right(int col, int row) { return hclick(MOUSE_BUTTON_RIGHT, col, row); }

TEST(GetEvent, WithoutMouseAllowedReadsKeysOnly) {
  HeadlessDevice& dev = testing_reset_program_state();
  // The click and the key arrive in one group, where the key wins even with the mouse allowed.
  // What tells the two modes apart is the empty pointer log and the single driver reset checked
  // below.
  dev.script({{left(1, 1), hkey("a")}});
  EXPECT_KEY(get_event(0), key_for_char('a'));
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED | MOUSE_PRESENT | MOUSE_ACTIVE);
  EXPECT_TRUE(dev.pointer_log.empty());
  EXPECT_EQ(mdrv_reset_count(), 1);  // the probe; no mouse wait began
}

TEST(GetEvent, WithoutAMouseDriverBehavesAsWithoutMouseAllowed) {
  HeadlessDevice& dev = testing_reset_program_state({.mouse = false});
  // Three groups serve two calls. The second call wakes for the lone right click, gets nothing it
  // can report without a driver, and waits again until "y" arrives.
  dev.script({{left(1, 1), hkey("x")}, {right(2, 2)}, {hkey("y")}});
  EXPECT_KEY(get_event(1), key_for_char('x'));
  EXPECT_KEY(get_event(1), key_for_char('y'));
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED);
  // The 1 is a refusal: the probe has run but found no mouse, so there is nothing to switch on and
  // the flags stay at MOUSE_PROBED alone.
  EXPECT_EQ(mouse_set_mode(MOUSE_ON), 1);
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED);
  EXPECT_TRUE(dev.pointer_log.empty());
  EXPECT_EQ(mdrv_reset_count(), 1);
}

TEST(GetEvent, BlocksInTheDeviceWhenAPollFindsNothing) {
  HeadlessDevice& dev = testing_reset_program_state();
  // Each wait takes one group. The two empty ones wake the program with nothing to read, so it
  // blocks again, and the third wait brings the key.
  dev.script({{}, {}, {hkey("a")}});
  EXPECT_KEY(get_event(1), key_for_char('a'));
  EXPECT_EQ(dev.waits, 3);
  EXPECT_GE(dev.frames, 3);  // presented before every wait
}

TEST(GetEvent, ReportsAClickAtItsCellAndOnlyThen) {
  HeadlessDevice& dev = testing_reset_program_state();
  // Starting at -1 shows that the call really writes both values, because 0, 0 is the position
  // reported before the first click.
  std::int16_t col = -1, row = -1;
  mouse_last_position(&col, &row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  dev.script({{left(10, 3)}, {hkey("a")}, {right(79, 24)}});
  EXPECT_KEY(get_event(1), KEY_MOUSE_LEFT);
  mouse_last_position(&col, &row);  // the driver reported 80, 24
  EXPECT_EQ(col, 10);
  EXPECT_EQ(row, 3);
  EXPECT_KEY(get_event(1), key_for_char('a'));
  mouse_last_position(&col, &row);
  EXPECT_EQ(col, 10);
  EXPECT_EQ(row, 3);
  EXPECT_KEY(get_event(1), KEY_MOUSE_RIGHT);
  mouse_last_position(&col, &row);
  EXPECT_EQ(col, 79);
  EXPECT_EQ(row, 24);
}

TEST(GetEvent, ClicksReleasedBeforeTheWaitAreNotReported) {
  HeadlessDevice& dev = testing_reset_program_state();
  dev.script({{hkey("a")}, {hkey("b")}});
  EXPECT_KEY(get_event(1), key_for_char('a'));  // the probe is behind us
  // inject hands the events over at once, without a wait, so both clicks are already released when
  // the next get_event begins. They are dropped, and the call returns the scripted "b" instead.
  dev.inject({left(3, 3), right(4, 4)});
  EXPECT_KEY(get_event(1), key_for_char('b'));
}

TEST(GetEvent, AKeyBeatsAClickAndLeftBeatsRightInOnePoll) {
  HeadlessDevice& dev = testing_reset_program_state();
  // The first group yields "z", and both of its clicks are lost without moving the reported
  // position from 0, 0. The second yields the left click at 6, 6, although the right click stands
  // before it in the group.
  dev.script({{right(1, 1), left(2, 2), hkey("z")}, {right(5, 5), left(6, 6)}, {hkey("q")}});
  EXPECT_KEY(get_event(1), key_for_char('z'));
  std::int16_t col = -1, row = -1;
  mouse_last_position(&col, &row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  EXPECT_KEY(get_event(1), KEY_MOUSE_LEFT);
  mouse_last_position(&col, &row);
  EXPECT_EQ(col, 6);
  EXPECT_EQ(row, 6);
  // The lost right click does not come back in the next wait.
  EXPECT_KEY(get_event(1), key_for_char('q'));
}

TEST(GetEvent, AltMTogglesMouseInputAndIsPassedOn) {
  HeadlessDevice& dev = testing_reset_program_state();
  // Five groups serve four calls, since the click at 1, 1 falls into the time the mouse is off.
  // The second call swallows it and returns "b". After the second Alt-M the click at 2, 2 is
  // reported again.
  dev.script({{hkey(KC_ALT_M)}, {left(1, 1)}, {hkey("b")}, {hkey(KC_ALT_M)}, {left(2, 2)}});
  EXPECT_KEY(get_event(1), KC_ALT_M);
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED | MOUSE_PRESENT);
  EXPECT_EQ(dev.reporting_log, std::vector<bool>{false});
  EXPECT_FALSE(mdrv_pointer_visible());
  // Keys only now: the click is not reported, the pointer not shown.
  const std::size_t pointer_calls = dev.pointer_log.size();
  EXPECT_KEY(get_event(1), key_for_char('b'));
  EXPECT_EQ(dev.pointer_log.size(), pointer_calls);
  EXPECT_KEY(get_event(1), KC_ALT_M);
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED | MOUSE_PRESENT | MOUSE_ACTIVE);
  EXPECT_EQ(dev.reporting_log, (std::vector<bool>{false, true}));
  EXPECT_KEY(get_event(1), KEY_MOUSE_LEFT);
}

TEST(GetEvent, ResetsTheDriverTwiceAndPairsPointerShowAndHide) {
  HeadlessDevice& dev = testing_reset_program_state();
  // The third call spans two waits, the empty group and "b", yet shows and hides the pointer once.
  // Three calls with the mouse allowed therefore log three pairs, and the last call, with 0, logs
  // none.
  dev.script({{hkey("a")}, {left(1, 1)}, {}, {hkey("b")}, {hkey("c")}});
  EXPECT_KEY(get_event(1), key_for_char('a'));
  EXPECT_KEY(get_event(1), KEY_MOUSE_LEFT);
  EXPECT_KEY(get_event(1), key_for_char('b'));
  EXPECT_KEY(get_event(0), key_for_char('c'));
  // One reset is the probe and the other comes with the first mouse wait; the later mouse waits
  // add none.
  EXPECT_EQ(mdrv_reset_count(), 2);
  EXPECT_EQ(dev.pointer_log, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_FALSE(mdrv_pointer_visible());
}

TEST(MouseSetMode, RefusedBeforeTheProbeThenSwitchesTheDriverWithIt) {
  HeadlessDevice& dev = testing_reset_program_state();
  // Before the probe it is not known whether a mouse exists, so the call returns 1 and sets no
  // flag. The get_event(0) below runs the probe, which also leaves the mouse active.
  EXPECT_EQ(mouse_set_mode(MOUSE_OFF), 1);
  EXPECT_EQ(mouse_flags(), 0);
  dev.script({{hkey("a")}});
  get_event(0);
  EXPECT_EQ(mouse_flags(), MOUSE_PROBED | MOUSE_PRESENT | MOUSE_ACTIVE);
  struct Step {
    std::int16_t mode;
    bool active;
  };
  // The steps build on one another, starting with the mouse active, so their order matters. Seven
  // calls give five log entries, because MOUSE_ON while already on and the second MOUSE_OFF change
  // nothing.
  for (const Step& s :
       {Step{4, false}, Step{3, true}, Step{MOUSE_TOGGLE, false}, Step{0x0102, true},
        Step{MOUSE_ON, true}, Step{MOUSE_OFF, false}, Step{MOUSE_OFF, false}}) {
    EXPECT_EQ(mouse_set_mode(s.mode), 0) << s.mode;
    EXPECT_EQ((mouse_flags() & MOUSE_ACTIVE) != 0, s.active) << s.mode;
    EXPECT_EQ(mdrv_enabled(), s.active) << s.mode;
    EXPECT_EQ(mouse_flags() & (MOUSE_PRESENT | MOUSE_PROBED), MOUSE_PRESENT | MOUSE_PROBED);
  }
  // The driver hears of changes only.
  EXPECT_EQ(dev.reporting_log, (std::vector<bool>{false, true, false, true, false}));
}

TEST(MouseToggleKey, AnyKeyCanToggleButNotAGreyKeyOrF11) {
  HeadlessDevice& dev = testing_reset_program_state();
  // The new key takes the place of Alt-M, which is then passed on without switching anything. The
  // two "t" keys turn the mouse off and on again, so the loop below starts with it active.
  set_mouse_toggle_key(key_for_char('t'));
  dev.script({{hkey(KC_ALT_M)}, {hkey("t")}, {hkey("t")}});
  EXPECT_KEY(get_event(1), KC_ALT_M);
  EXPECT_NE(mouse_flags() & MOUSE_ACTIVE, 0);
  EXPECT_KEY(get_event(1), key_for_char('t'));
  EXPECT_EQ(mouse_flags() & MOUSE_ACTIVE, 0);
  EXPECT_KEY(get_event(1), key_for_char('t'));
  EXPECT_NE(mouse_flags() & MOUSE_ACTIVE, 0);

  // get_event hands these two keys on as KC_UP and 0x4500 (see the Normalisation cases), so a
  // toggle set to the untranslated code does not match and the mouse stays active.
  for (KeyCode toggle : {KC_GREY_UP, KC_F11}) {
    set_mouse_toggle_key(toggle);
    dev.inject({hkey(toggle)});
    get_event(0);
    EXPECT_NE(mouse_flags() & MOUSE_ACTIVE, 0) << key_name(toggle);
  }
}

// Keys as the BIOS stores them, and the first code get_event hands on.
struct KeyCase {
  bool enhanced;
  // Must not be empty, as the first key goes into the case's name. Further keys are needed where
  // the keyboard skips some: KC_F11 and KC_SHIFT_F12 are passed over and 0x3062 is the first code
  // to come out.
  std::vector<KeyCode> typed;
  KeyCode expected;
};
// The keyboard kind is part of the text because the same key is tried on both kinds; without it
// their test names would collide. KC_GREY_UP on an enhanced keyboard becomes enhanced_Grey_Up.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.enhanced ? "enhanced " : "standard ") << key_name(c.typed.front());
}

class Normalisation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Normalisation, OneSetOfCodes) {
  const KeyCase& c = GetParam();
  HeadlessDevice& dev = testing_reset_program_state({.enhanced_keyboard = c.enhanced});
  std::vector<HeadlessEvent> group;
  for (KeyCode k : c.typed) group.push_back(hkey(k));
  // All the keys go into one group, so they are waiting together when get_event reads.
  dev.script({group});
  EXPECT_KEY(get_event(1), c.expected)
      << (c.enhanced ? "enhanced, " : "standard, ") << "typed " << key_name(c.typed.front());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Input, Normalisation,
    ::testing::Values(KeyCase{true, {KC_GREY_UP}, KC_UP}, KeyCase{true, {KC_UP}, KC_UP},
                      KeyCase{true, {KC_GREY_CTRL_END}, KC_CTRL_END},
                      KeyCase{true, {KC_F11}, 0x4500}, KeyCase{true, {KC_F12}, 0x4600},
                      KeyCase{true, {KC_SHIFT_F11}, KC_SHIFT_F11},
                      KeyCase{true, {KC_CTRL_F12}, KC_CTRL_F12},
                      KeyCase{true, {KC_ALT_F11}, KC_ALT_F11},
                      KeyCase{true, {0x00E0}, 0x0000},
                      KeyCase{true, {KC_KP_ENTER}, KC_KP_ENTER},
                      KeyCase{true, {KC_ENTER}, KC_ENTER},
                      // A standard keyboard reads with functions 00h/01h: the BIOS translates
                      // grey keys and keypad Enter and skips F11/F12.
                      KeyCase{false, {KC_GREY_UP}, KC_UP},
                      KeyCase{false, {KC_KP_ENTER}, KC_ENTER},
                      KeyCase{false, {KC_F11, KC_SHIFT_F12, 0x3062}, 0x3062},
                      KeyCase{false, {KC_F10}, KC_F10},
                      // Alt-numpad 224 stays a character on a standard keyboard.
                      KeyCase{false, {0x00E0}, 0x00E0}),
    CaseNamesFromPrint());
// clang-format on

TEST(Input, KeyboardKindSettlesTheReadFunctionAndHighestFunctionKey) {
  struct Case {
    bool enhanced;
    std::uint16_t fn, max_fkey;
  };
  for (const Case& c : {Case{true, 0x10, 0x46}, Case{false, 0x00, 0x44}}) {
    HeadlessDevice& dev = testing_reset_program_state({.enhanced_keyboard = c.enhanced});
    // 0xFFFF stands until the first read has settled the keyboard kind, and until then the highest
    // function key is that of a standard keyboard.
    EXPECT_EQ(kbd_read_fn(), 0xFFFF);
    EXPECT_EQ(max_fkey_scan(), 0x44);
    dev.script({{hkey("a")}});
    get_event(1);
    EXPECT_EQ(kbd_read_fn(), c.fn);
    // With 0x46 the codes 0x4500 and 0x4600, under which F11 and F12 are handed on, lie within the
    // range; with 0x44 they lie above it.
    EXPECT_EQ(max_fkey_scan(), c.max_fkey);
    // A repeated detection has to come to the same answer.
    detect_enhanced_keyboard();
    EXPECT_EQ(max_fkey_scan(), c.max_fkey);
  }
}

TEST(ReadKey, StatusFunctionsLeaveTheKeyWaiting) {
  HeadlessDevice& dev = testing_reset_program_state();
  EXPECT_EQ(read_key(0x11), 0);
  dev.inject({hkey(KC_GREY_LEFT)});
  // Asking twice, by either status function, still finds the key. It goes with the read by 0x10,
  // which also turns grey Left into KC_LEFT, and the last status call then gives 0.
  EXPECT_EQ(read_key(0x11), 1);
  EXPECT_EQ(read_key(0x01), 1);
  EXPECT_KEY(read_key(0x10), KC_LEFT);
  EXPECT_EQ(read_key(0x11), 0);
}

TEST(Beep, OneThousandHertzForFiftyMilliseconds) {
  HeadlessDevice& dev = testing_reset_program_state();
  beep();
  // ASSERT rather than EXPECT, since the lines below index the first beep.
  ASSERT_EQ(dev.beeps.size(), 1u);
  EXPECT_EQ(dev.beeps[0].hz, 1000u);
  EXPECT_EQ(dev.beeps[0].ms, 50u);
}

}  // namespace
}  // namespace textui
