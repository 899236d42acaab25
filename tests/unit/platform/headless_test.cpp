// The headless device: script groups, the exhausted script, records, clock, presenting, and
// the platform's reset on install.
#include <gtest/gtest.h>
#include <textui/platform/platform.h>

#include <string>
#include <vector>

#include "testing.h"

namespace textui {
namespace {

using Rows = std::vector<std::string>;

// The first read finds the buffer empty and waits; that single wait hands over the whole first
// group, the key and the click together. The key goes to the keyboard buffer and the click to the
// mouse driver's counters.
TEST(Headless, OneScriptGroupPerWaitSoAKeyAndAClickArriveTogether) {
  HeadlessDevice& dev = testing_reset_program_state();
  dev.script({{hkey("a"), hclick(MOUSE_BUTTON_LEFT, 4, 2)}, {hkey("b")}});
  EXPECT_EQ(dev.groups_left(), 2u);
  EXPECT_FALSE(kbd_bios_peek(KBD_FN_ENH_STATUS, nullptr));  // a poll delivers nothing
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)), "'a'");
  EXPECT_EQ(dev.waits, 1);
  EXPECT_EQ(dev.groups_left(), 1u);
  // The click is already counted although no further wait took place, so it must have come with
  // the 'a'.
  EXPECT_EQ(mdrv_release_data(MOUSE_BUTTON_LEFT).count, 1);
  EXPECT_FALSE(kbd_bios_peek(KBD_FN_ENH_STATUS, nullptr));
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)), "'b'");
  EXPECT_EQ(dev.waits, 2);
}

TEST(Headless, InjectDeliversAtOnce) {
  HeadlessDevice& dev = testing_reset_program_state();
  // Inject bypasses the script: both characters are in the keyboard buffer before any read, so the
  // read below finds one and never waits.
  dev.inject(htext("hi"));
  EXPECT_EQ(kbd_pending(), 2u);
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)), "'h'");
  EXPECT_EQ(dev.waits, 0);
}

// The statement runs in a child process, because the second read has no group left to wait for and
// exits. The pattern is matched against the child's standard error; "(.|\n)*" spans lines, so the
// message may be followed by other dump lines before the screen text.
TEST(HeadlessDeathTest, ExhaustedScriptEndsTheProgramWithTheScreen) {
  EXPECT_EXIT(
      {
        HeadlessDevice& dev = testing_reset_program_state({.width = 20, .height = 2});
        dev.script({{hkey("Enter")}});
        screen_puts("last words");
        kbd_bios_read(KBD_FN_ENH_READ);
        kbd_bios_read(KBD_FN_ENH_READ);
      },
      ::testing::ExitedWithCode(HEADLESS_EXIT_SCRIPT_DONE),
      "headless: input script exhausted while the program waits for input(.|\n)*last words");
}

// With no device installed the screen still has a size, 80 by 25, and only the attempt to wait for
// a key ends the program.
TEST(HeadlessDeathTest, WaitingWithoutADeviceEndsTheProgram) {
  EXPECT_EXIT(
      {
        platform_install(nullptr);
        EXPECT_EQ(screen_width(), 80);
        EXPECT_EQ(screen_height(), 25);
        kbd_bios_read(KBD_FN_READ);
      },
      ::testing::ExitedWithCode(1), "no input device");
}

TEST(Headless, InitialScreenRowsArePaddedAndCountAsPresented) {
  // Screen rows are given as raw bytes in code page 437 and read back as UTF-8, so C9 CD comes out
  // as two line-drawing characters. A given row is padded to the full width in screen_attr; the
  // third row, which is not given, stays blank in attribute 07.
  HeadlessDevice& dev = testing_reset_program_state(
      {.width = 5, .height = 3, .screen = {"ab", "\xC9\xCD"}, .screen_attr = 0x1F});
  EXPECT_EQ(screen_text_rows(), (Rows{"ab   ", "╔═   ", "     "}));
  EXPECT_EQ(screen_attr_rows(), (Rows{"1F1F1F1F1F", "1F1F1F1F1F", "0707070707"}));
  EXPECT_FALSE(screen_any_damage());
  EXPECT_EQ(dev.frames, 0);
}

// Dumps show the active page's glyphs; a page other than 437 is named in the head line.
TEST(Headless, DumpsShowAndNameTheActivePage) {
  testing_reset_program_state({.width = 4, .height = 1, .screen = {"\x9D\xA2\xC9"}});
  EXPECT_EQ(screen_dump().substr(0, screen_dump().find('\n')).find("code page"), std::string::npos);
  EXPECT_EQ(screen_text_rows(), (Rows{"\xC2\xA5\xC3\xB3\xE2\x95\x94 "}));  // ¥ó╔ under 437
  ASSERT_TRUE(code_page_select(852));
  // The cells still hold 9D A2 C9. Only their reading changes with the page: 9D was a yen sign
  // under 437 and is a Polish letter under 852, while A2 and C9 look the same in both.
  EXPECT_EQ(screen_text_rows(), (Rows{"Łó╔ "}));
  const std::string dump = screen_dump();
  EXPECT_NE(dump.substr(0, dump.find('\n')).find(", code page 852"), std::string::npos) << dump;
  // The selected page is global state, so it is put back here rather than left for whatever runs
  // next.
  code_page_reset_state();
}

TEST(Headless, SpeakerRecordsBeepsAndAdvancesTheClock) {
  HeadlessDevice& dev = testing_reset_program_state({.clock_seconds = 1000});
  // Only differences from this reading are tested, so the millisecond clock may start at any
  // value.
  const std::uint64_t t0 = clock_ms();
  speaker_tone(440);
  // Waits during one unbroken tone add up to one record: 300 + 200 gives a single beep of 500 ms.
  // The 600 ms wait after the tone advances only the clock, for 1100 ms in all, and 1000 s plus
  // 1.1 s reads as 1001 whole seconds.
  speaker_wait(300);
  speaker_wait(200);
  speaker_off();
  speaker_off();  // silence without a tone records nothing
  speaker_wait(600);
  ASSERT_EQ(dev.beeps.size(), 1u);
  EXPECT_EQ(dev.beeps[0].hz, 440u);
  EXPECT_EQ(dev.beeps[0].ms, 500u);
  EXPECT_EQ(clock_ms() - t0, 1100u);
  EXPECT_EQ(clock_seconds(), 1001);
  dev.set_clock_seconds(5000);
  EXPECT_EQ(clock_seconds(), 5000);
}

TEST(Headless, CursorShapeStartsFromTheDeviceAndSetsAreRecorded) {
  HeadlessDevice& dev = testing_reset_program_state({.cursor_start = 11, .cursor_end = 12});
  std::uint8_t s = 0, e = 0;
  video_get_cursor_shape(&s, &e);
  EXPECT_EQ(s, 11);
  EXPECT_EQ(e, 12);
  // The off bit travels in the start value and is recorded as passed. Each set adds one entry in
  // call order, so entry 0 is the hidden shape and entry 1 the visible one.
  video_set_cursor_shape(VIDEO_CURSOR_OFF | 11, 12);
  video_set_cursor_shape(0, 12);
  video_get_cursor_shape(&s, &e);
  EXPECT_EQ(s, 0);
  ASSERT_EQ(dev.cursor_shapes.size(), 2u);
  EXPECT_EQ(dev.cursor_shapes[0].start, VIDEO_CURSOR_OFF | 11);
  EXPECT_EQ(dev.cursor_shapes[1].end, 12);
}

TEST(Headless, LongOutputIsPresentedAtMostEveryIntervalByTheClock) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 40, .height = 10});
  for (int i = 0; i < 1000; ++i) screen_puts("line of output\n");
  EXPECT_EQ(dev.frames, 0);  // the clock stood still
  for (int i = 0; i < 1000; ++i) {
    screen_puts("line of output\n");
    platform_device().sleep_ms(1);
  }
  // The loop advances the clock by 1000 ms in steps of 1 ms, so the frame count is close to 1000
  // divided by the interval. An interval of 20 would allow 49 to 51; the slack of one covers
  // rounding and where the first interval starts.
  EXPECT_GE(dev.frames, 1000 / static_cast<int>(PRESENT_MIN_INTERVAL_MS) - 1);
  EXPECT_LE(dev.frames, 1000 / static_cast<int>(PRESENT_MIN_INTERVAL_MS) + 1);
  // Sends out what the loop left unpresented, so that the count taken next starts from a screen
  // without damage.
  platform_present();
  const int frames = dev.frames;
  platform_device().sleep_ms(100);
  // The attribute and the cursor are state for later writes and mark no row as damaged, so the
  // tick finds no work even though time has passed.
  screen_set_attr(0x70);
  screen_gotoxy(1, 1);  // no cells changed: nothing to present
  platform_output_tick();
  EXPECT_EQ(dev.frames, frames);
}

// A user who pauses: time passes in every wait before the key arrives.
class PausingDevice : public HeadlessDevice {
 public:
  using HeadlessDevice::HeadlessDevice;
  // Time must pass before the base class delivers the group, so that the key arrives long after
  // the frame presented ahead of the wait.
  void wait() override {
    sleep_ms(5000);
    HeadlessDevice::wait();
  }
};

TEST(Headless, TheAnswerToAKeyGoesOutInOneFrame) {
  testing_reset_program_state();
  PausingDevice dev;
  platform_install(&dev);
  dev.script({{hkey("a")}});
  EXPECT_EQ(kbd_bios_read(KBD_FN_ENH_READ), key_for_char('a'));
  // The read presents once before it blocks. If the 5000 ms spent waiting counted towards the
  // present interval, the first write afterwards would go out at once and split the answer over
  // two frames.
  EXPECT_EQ(dev.frames, 1);  // before the wait
  screen_puts("the program answers the key");
  EXPECT_EQ(dev.frames, 1) << "a frame in the middle of the answer, long after the last one";
  // The device is a local object, so it is uninstalled before it goes out of scope.
  platform_install(nullptr);
}

TEST(Headless, InstallPutsThePlatformBackToProgramStart) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 10, .height = 4});
  // From here to the reinstall each part of the platform is moved off its starting state: window,
  // attribute, cells, key buffer, mouse counters, mouse enabling, cursor shape and the half-read
  // DOS key.
  screen_set_window(2, 2, 5, 3);
  screen_set_attr(0x4F);
  screen_puts("abc");
  dev.inject({hkey("x"), hclick(MOUSE_BUTTON_LEFT, 1, 1)});
  mdrv_reset();
  mdrv_disable();
  video_set_cursor_shape(1, 2);
  dev.inject({hkey("F1")});
  EXPECT_EQ(dos_read_char(), 'x');
  // F1 has no character, so DOS input returns 0 first and the scan code on the next call. That
  // second call is left out on purpose: the install has to forget the owed byte, which
  // dos_char_ready checks below.
  EXPECT_EQ(dos_read_char(), 0);  // the F1 scan code is owed

  platform_install(&dev);
  // The arguments are column, row, width and height; a width of 0 takes the row to the right edge.
  EXPECT_EQ(screen_text_rows(1, 1, 0, 1), (Rows{"          "}));
  EXPECT_EQ(screen_attr_rows(1, 2, 4, 1), (Rows{"07070707"}));
  const ScreenState st = screen_state();
  EXPECT_EQ(st.win_left, 1);
  EXPECT_EQ(st.win_bottom, 4);
  EXPECT_EQ(st.attr, SCREEN_DEFAULT_ATTR);
  EXPECT_EQ(st.cursor_x, 1);
  EXPECT_EQ(kbd_pending(), 0u);
  EXPECT_FALSE(dos_char_ready());
  EXPECT_EQ(mdrv_reset_count(), 0);
  EXPECT_TRUE(mdrv_enabled());
  std::uint8_t s = 0, e = 0;
  video_get_cursor_shape(&s, &e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 7);
}

TEST(Headless, FocusHintReachesTheDeviceWithoutMovingTheConsoleCursor) {
  HeadlessDevice& dev = testing_reset_program_state({.width = 10, .height = 4});
  screen_set_window(2, 2, 5, 3);
  screen_gotoxy(3, 2);
  dev.script({{hkey("a")}, {hkey("b")}});
  // The hint is in screen coordinates, counted from 1, and may lie outside the window: column 7 is
  // beyond the window's right edge at 5.
  platform_set_focus(7, 4);
  EXPECT_EQ(dev.focus, (HeadlessFocus{7, 4}));
  kbd_bios_read(KBD_FN_ENH_READ);
  int x = 0, y = 0;
  platform_focus(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 4);
  // The pair 0, 0 means no hint; it lies outside the 1-based screen, so it cannot be confused with
  // a cell.
  platform_set_focus(0, 0);
  EXPECT_EQ(dev.focus, (HeadlessFocus{0, 0}));
  kbd_bios_read(KBD_FN_ENH_READ);
  // The device notes the focus at each wait, so the two reads leave one entry with the hint and
  // one without.
  EXPECT_EQ(dev.focus_at_wait, (std::vector<HeadlessFocus>{{7, 4}, {0, 0}}));
  const ScreenState st = screen_state();
  EXPECT_EQ(st.win_left, 2);
  EXPECT_EQ(st.cursor_x, 3);
  EXPECT_EQ(st.cursor_y, 2);

  platform_set_focus(3, 3);
  platform_install(&dev);
  platform_focus(&x, &y);
  EXPECT_EQ(x, 0) << "a new program start has no hint";
}

TEST(Headless, ScreenDumpNumbersRows) {
  testing_reset_program_state({.width = 4, .height = 2, .screen = {"ab"}});
  const std::string dump = screen_dump();
  // The dump holds the text rows and the attribute rows, both numbered from 1 and framed by bars.
  // Text is padded to the width, and attributes take two hex digits per cell, so four cells give
  // eight digits.
  EXPECT_NE(dump.find("  1 |ab  |"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  2 |07070707|"), std::string::npos) << dump;
}

}  // namespace
}  // namespace textui
