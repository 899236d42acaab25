// The keyboard BIOS: stored codes, the standard functions' view of enhanced keys, taking in
// pending input, the buffer's size.
#include <gtest/gtest.h>
#include <textui/platform/platform.h>

#include <vector>

#include "case_names.h"
#include "testing.h"

namespace textui {
namespace {

// One key as stored, paired with the code the standard functions make of it. Zero is free to mark
// a skipped key because no case expects it as a result.
struct StdCase {
  const char* stored;  // key name as the enhanced BIOS stores it
  KeyCode standard;    // what function 00h returns; 0 = skipped
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StdCase.
void PrintTo(const StdCase& c, std::ostream* os) { *os << c.stored; }

class StandardFunctions : public ::testing::TestWithParam<StdCase> {};

TEST_P(StandardFunctions, TranslateOrSkipEnhancedKeys) {
  const StdCase& c = GetParam();
  KeyCode stored = 0;
  ASSERT_TRUE(key_by_name(c.stored, &stored));
  // A plain key waits behind the tested one. When the tested key is skipped, peek and read must
  // both arrive at 'z'; without it the read would find an empty buffer and wait with no script.
  const KeyCode sentinel = key_for_char('z');
  testing_reset_program_state();
  kbd_push(stored);
  kbd_push(sentinel);
  KeyCode peeked = 0;
  // Peeking leaves the reported key in place, which is why the read below expects the same code
  // again.
  ASSERT_TRUE(kbd_bios_peek(KBD_FN_STATUS, &peeked));
  const KeyCode want = c.standard != 0 ? c.standard : sentinel;
  EXPECT_EQ(key_name(peeked), key_name(want)) << c.stored;
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_READ)), key_name(want)) << c.stored;

  // The enhanced functions give the code as stored.
  testing_reset_program_state();
  kbd_push(stored);
  ASSERT_TRUE(kbd_bios_peek(KBD_FN_ENH_STATUS, &peeked));
  EXPECT_EQ(key_name(peeked), key_name(stored));
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)), key_name(stored));
}

// Three kinds of translation appear here. Grey-Up is stored as 48E0 and loses its E0 low byte to
// become 4800; KP-Enter, stored as E00D, gets the main key's code 1C0D; F11, F12 and Alt-Up have
// no standard form and are skipped.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, StandardFunctions,
    ::testing::Values(StdCase{"Grey-Up", KC_UP}, StdCase{"Grey-Del", KC_DEL},
                      StdCase{"Grey-Ctrl-End", KC_CTRL_END}, StdCase{"KP-Enter", KC_ENTER},
                      StdCase{"Ctrl-KP-Enter", 0x1C0A}, StdCase{"KP-/", 0x352F}, StdCase{"F11", 0},
                      StdCase{"F12", 0}, StdCase{"Shift-F11", 0}, StdCase{"Ctrl-F12", 0},
                      StdCase{"Alt-F12", 0}, StdCase{"Alt-Up", 0}, StdCase{"F10", KC_F10},
                      StdCase{"Up", KC_UP}, StdCase{"a", 0x1E61}, StdCase{"Ctrl-PgUp", 0x8400},
                      // Alt-224 typed on the keypad: a character, not a grey key.
                      StdCase{"0x00E0", 0x00E0}),
    CaseNamesFromPrint());

TEST(Keyboard, StandardStatusDropsKeysItCannotReport) {
  testing_reset_program_state();
  kbd_push(KC_F11);
  kbd_push(KC_ALT_F12);
  // The status call is not read-only: to look for a key it can report, it removes the ones it
  // cannot, so the buffer is empty afterwards.
  EXPECT_FALSE(kbd_bios_peek(KBD_FN_STATUS, nullptr));
  EXPECT_EQ(kbd_pending(), 0u);
}

// A device with keys typed but not yet taken in: poll takes them in.
class TypedAheadDevice : public HeadlessDevice {
 public:
  std::vector<KeyCode> typed;
  int polls = 0;
  // The list is cleared after the push because each status call may poll again, and the same keys
  // would otherwise enter the buffer twice.
  void poll() override {
    ++polls;
    for (KeyCode k : typed) kbd_push(k);
    typed.clear();
  }
};

TEST(Keyboard, StatusTakesInWhatWasTypedWithoutWaiting) {
  testing_reset_program_state();
  TypedAheadDevice dev;
  platform_install(&dev);
  dev.typed = {key_for_char('x'), KC_ENTER};
  // Counting pending keys does not poll the device; the two keys enter the buffer only with the
  // status call below.
  EXPECT_EQ(kbd_pending(), 0u);
  KeyCode k = 0;
  ASSERT_TRUE(kbd_bios_peek(KBD_FN_ENH_STATUS, &k));
  EXPECT_EQ(key_name(k), "'x'");
  EXPECT_EQ(kbd_pending(), 2u);
  EXPECT_EQ(dev.waits, 0);
  EXPECT_EQ(dev.frames, 0);
  platform_install(nullptr);
}

// The order matters: the written "x" must be on the screen before the program blocks, so the read
// presents first and leaves no damage behind.
TEST(Keyboard, ReadOnAnEmptyBufferPresentsThenBlocksOnce) {
  HeadlessDevice& dev = testing_reset_program_state();
  dev.script({{hkey("Esc")}});
  screen_puts("x");
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)), "Esc");
  EXPECT_EQ(dev.waits, 1);
  EXPECT_EQ(dev.frames, 1);
  EXPECT_FALSE(screen_any_damage());
}

// The first wait brings only F12, which the standard read discards. The buffer is then empty
// again, so the same call waits a second time and returns Grey-Home as plain Home.
TEST(Keyboard, StandardReadSkipsToTheNextGroupWhenOnlyF12Came) {
  HeadlessDevice& dev = testing_reset_program_state();
  dev.script({{hkey("F12")}, {hkey("Grey-Home")}});
  EXPECT_EQ(key_name(kbd_bios_read(KBD_FN_READ)), "Home");
  EXPECT_EQ(dev.waits, 2);
}

TEST(Keyboard, BurstOfAThousandKeysKeptWholeAndInOrder) {
  HeadlessDevice& dev = testing_reset_program_state();
  std::vector<HeadlessEvent> burst;
  // The keys cycle through the 95 printable ASCII characters: i = 94 gives 0x7E and i = 95 starts
  // again at 0x20. A lost or swapped key therefore shows up as a mismatch at its index.
  for (int i = 0; i < 1000; ++i)
    burst.push_back(hkey(key_for_char(static_cast<std::uint8_t>(0x20 + i % 95))));
  // The whole burst is one group, so a single wait has to bring all 1000 keys.
  dev.script({burst});
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(key_name(kbd_bios_read(KBD_FN_ENH_READ)),
              key_name(key_for_char(static_cast<std::uint8_t>(0x20 + i % 95))))
        << "key " << i;
  }
  EXPECT_EQ(kbd_pending(), 0u);
  EXPECT_EQ(dev.waits, 1);
}

TEST(Keyboard, FullBufferDropsNewKeysAndKeepsTheOld) {
  testing_reset_program_state();
  // Codes start at 1 so that no stored key is 0, and each differs from its neighbour, so the reads
  // below prove the order as well as the number.
  for (std::size_t i = 0; i < KBD_BUFFER_SIZE; ++i) {
    ASSERT_TRUE(kbd_push(static_cast<KeyCode>(i + 1)));
  }
  // A push into a full buffer reports failure and overwrites nothing: the reads get back the old
  // keys, and Esc is not among them.
  EXPECT_FALSE(kbd_push(KC_ESC));
  EXPECT_EQ(kbd_pending(), KBD_BUFFER_SIZE);
  for (std::size_t i = 0; i < KBD_BUFFER_SIZE; ++i) {
    ASSERT_EQ(kbd_bios_read(KBD_FN_ENH_READ), static_cast<KeyCode>(i + 1));
  }
}

TEST(Keyboard, StatusByteThreeTellsTheKeyboardKind) {
  testing_reset_program_state({.enhanced_keyboard = true});
  // Only the enhanced bit is compared; other bits of the byte are masked out and left open.
  EXPECT_EQ(kbd_status_byte3() & KBD_STATUS3_ENHANCED, KBD_STATUS3_ENHANCED);
  testing_reset_program_state({.enhanced_keyboard = false});
  EXPECT_EQ(kbd_status_byte3() & KBD_STATUS3_ENHANCED, 0);
}

TEST(Keyboard, PasteIsUnwelcomeUntilSetAndAgainAfterReset) {
  testing_reset_program_state();
  EXPECT_FALSE(kbd_paste_welcome());
  kbd_set_paste_welcome(true);
  EXPECT_TRUE(kbd_paste_welcome());
  // The flag belongs to the running program, so a new program start takes the permission away
  // again.
  testing_reset_program_state();
  EXPECT_FALSE(kbd_paste_welcome());
}

}  // namespace
}  // namespace textui
