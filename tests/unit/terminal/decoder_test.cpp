// The terminal input decoder: byte sequences with arrival times in, key codes out.
#include <gtest/gtest.h>
#include <textui/platform/code_page.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/terminal/decoder.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "term_events.h"

namespace textui {
namespace {

// Feeds one chunk at time 0, then lets the Esc delay run out.
std::string decode(const std::string& bytes, bool utf8 = true) {
  // A decoder is built afresh for each call, so one table row cannot leave a pending Esc, a
  // half-read sequence or an open paste to the next.
  TermDecoder d;
  term_decoder_init(&d, TERM_ESC_DELAY_DEFAULT_MS, utf8);
  std::vector<TermEvent> out;
  // The length comes from the string, not from a terminating zero, because the Ctrl-Space row
  // feeds a NUL byte.
  term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1000,
                    &out);
  // One tick this late settles whatever was left hanging: a lone Esc becomes a key, an unfinished
  // CSI is dropped and a paste without its end marker is closed.
  term_decoder_tick(&d, 1000 + TERM_PASTE_IDLE_MS, &out);
  std::uint64_t at = 0;
  // No deadline may remain after that tick. A decoder still reporting one would make its caller
  // wake for input that is already settled, so every row checks this too.
  EXPECT_FALSE(term_decoder_deadline(&d, &at)) << "decoder still waits after " << bytes;
  return describe(out);
}

// One row of the table: bytes that arrive together, and the events they must give as describe()
// spells them, separated by spaces. An empty expect means the bytes are swallowed without any
// event.
struct Case {
  const char* what;
  // A std::string rather than a C string, so that a row can hold a NUL byte and long sequences can
  // be built by concatenation.
  std::string bytes;
  std::string expect;
};

// gtest finds this overload by the argument's type. Without it a failing row would be shown as a
// dump of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DecoderTable : public ::testing::TestWithParam<Case> {};

// Each row runs as a test of its own, so one broken sequence does not hide the others. Modified
// keys carry one plus the modifier bits as a parameter: 5 is 1+4, Ctrl; 69 is 1+64+4, Caps Lock
// with Ctrl; 131 is 1+128+2, Num Lock with Alt. The lock bits must not change the key, hence plain
// Ctrl-C and Alt-P.
TEST_P(DecoderTable, DecodesSequence) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.expect) << c.what;
}

// Hex codes hold the scan code in the high byte and the character in the low one: 0x5230 is scan
// 0x52 with '0', 0x1A00 is Alt-[ with no character. X10 mouse bytes are offset by 32 and count
// from 1, so "M +%" is button 32-32=0 at column 43-33=10, row 37-33=4. Literals are split where a
// digit follows "\x1b", since a hex escape would take the digit in as well.
const Case kCases[] = {
    // Characters and control keys.
    {"letters with US scan codes", "aZ1", "'a' 'Z' '1'"},
    {"Enter, Tab, Esc-free controls", "\r\t", "Enter Tab"},
    {"Backspace as DEL and as ^H", "\x7f\x08", "Backspace Backspace"},
    {"Ctrl-C, Ctrl-S, Ctrl-Q", "\x03\x13\x11", "Ctrl-C Ctrl-S Ctrl-Q"},
    {"Ctrl-Space", std::string("\0", 1), "Ctrl-@"},
    {"UTF-8 e acute is CP437 0x82", "\xc3\xa9", "0x0082"},
    {"UTF-8 box drawing", "\xe2\x94\x80", "0x00C4"},
    {"UTF-8 the code page lacks is refused", "x\xe2\x82\xacy", "'x' Not-In-Page 'y'"},
    {"stray continuation and overlong dropped", "\x80\xc0\xaf\xe0\x80\xafq", "'q'"},
    {"UTF-8 broken off by ASCII", "\xc3q", "'q'"},
    // Esc and Alt.
    {"lone Esc after the delay", "\x1b", "Esc"},
    {"Esc Esc is two Esc keys", "\x1b\x1b", "Esc Esc"},
    {"Alt-M", "\x1bm", "Alt-M"},
    {"Alt-Shift-M is Alt-M", "\x1bM", "Alt-M"},
    {"Alt-digits",
     "\x1b"
     "1\x1b"
     "0",
     "Alt-1 Alt-0"},
    {"Alt-minus, Alt-equals, Alt-[", "\x1b-\x1b=\x1b[", "0x8200 0x8300 0x1A00"},
    {"Alt-O alone", "\x1bO", "Alt-O"},
    {"Alt-Backspace, Alt-Enter, Alt-Tab", "\x1b\x7f\x1b\r\x1b\t",
     "Alt-Backspace Alt-Enter Alt-Tab"},
    {"Esc before a control key", "\x1b\x01", "Esc Ctrl-A"},
    {"Esc Esc then an arrow", "\x1b\x1b[A", "Esc Grey-Up"},
    {"Alt with a non-ASCII character keeps the character", "\x1b\xc3\xa9", "0x0082"},
    // Cursor block, xterm and SS3 forms.
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "Grey-Up Grey-Down Grey-Right Grey-Left"},
    {"application cursor arrows", "\x1bOA\x1bOD", "Grey-Up Grey-Left"},
    {"Home End xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", "Grey-Home Grey-End Grey-Home Grey-End"},
    {"tilde keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
     "Grey-Home Grey-Ins Grey-Del Grey-End Grey-PgUp Grey-PgDn Grey-Home Grey-End"},
    {"Ctrl-End", "\x1b[1;5F", "Grey-Ctrl-End"},
    {"Ctrl-Up, Ctrl-Del", "\x1b[1;5A\x1b[3;5~", "Grey-Ctrl-Up Grey-Ctrl-Del"},
    {"Alt-Left, Alt-PgDn", "\x1b[1;3D\x1b[6;3~", "Alt-Left Alt-PgDn"},
    {"Shift-Up is the grey key", "\x1b[1;2A", "Grey-Up"},
    {"rxvt Ctrl and Shift arrows", "\x1bOa\x1b[b", "Grey-Ctrl-Up Grey-Down"},
    {"rxvt Ctrl-End", "\x1b[8^", "Grey-Ctrl-End"},
    {"keypad 5", "\x1b[E\x1b[G\x1bOE", "KP-5 KP-5 KP-5"},
    {"Shift-Tab", "\x1b[Z", "Shift-Tab"},
    // Function keys.
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "F1 F2 F3 F4"},
    {"F1-F4 CSI", "\x1b[P\x1b[1;2Q", "F1 Shift-F2"},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "F5 F6 F7 F8 F9 F10"},
    {"F11 F12 BIOS codes", "\x1b[23~\x1b[24~", "F11 F12"},
    {"Shift-F11, Ctrl-F12, Alt-F11", "\x1b[23;2~\x1b[24;5~\x1b[23;3~",
     "Shift-F11 Ctrl-F12 Alt-F11"},
    {"Ctrl-F1 xterm, Alt-F5", "\x1b[1;5P\x1b[15;3~", "Ctrl-F1 Alt-F5"},
    {"old xterm modified F1", "\x1bO2P", "Shift-F1"},
    {"rxvt F1-F5 and Ctrl-F1", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[11^", "F1 F2 F3 F4 Ctrl-F1"},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[E", "F1 F2 F5"},
    {"Linux console Shift-F3, Shift-F10", "\x1b[25~\x1b[34~", "Shift-F3 Shift-F10"},
    // Application keypad.
    {"keypad Enter and slash", "\x1bOM\x1bOo", "KP-Enter KP-/"},
    {"keypad operators", "\x1bOj\x1bOm\x1bOk", "KP-* KP-- KP-+"},
    {"keypad digits", "\x1bOp\x1bOy", "0x5230 0x4939"},
    // Keys with modifiers reported as characters.
    {"modifyOtherKeys Ctrl-Enter, Alt-x", "\x1b[27;5;13~\x1b[27;3;120~", "Ctrl-Enter Alt-X"},
    {"CSI u Ctrl-a", "\x1b[97;5u", "Ctrl-A"},
    {"Ctrl-Tab, Ctrl-Backspace, Alt-Esc reported", "\x1b[27;5;9~\x1b[127;5u\x1b[27;3u",
     "Ctrl-Tab Ctrl-Backspace Alt-Esc"},
    {"Ctrl with 2, 6, minus, brackets, backslash reported",
     "\x1b[50;5u\x1b[27;5;54~\x1b[45;5u\x1b[91;5u\x1b[92;5u\x1b[93;5u",
     "Ctrl-@ Ctrl-^ Ctrl-_ 0x1A1B Ctrl-\\ Ctrl-]"},
    // The progressive keyboard protocol (flag 1).
    {"protocol Esc, Alt-Esc, Shift-Tab, Ctrl-i", "\x1b[27u\x1b[27;3u\x1b[9;2u\x1b[105;5u",
     "Esc Alt-Esc Shift-Tab Ctrl-I"},
    {"protocol Alt and Ctrl letters with Caps and Num Lock", "\x1b[120;3u\x1b[99;69u\x1b[112;131u",
     "Alt-X Ctrl-C Alt-P"},
    {"protocol F1, F3, F5 and Ctrl-Enter", "\x1b[P\x1b[13~\x1b[15~\x1b[13;5u",
     "F1 F3 F5 Ctrl-Enter"},
    {"protocol keypad digits, operators, Enter", "\x1b[57399u\x1b[57408u\x1b[57410u\x1b[57414u",
     "0x5230 0x4939 KP-/ KP-Enter"},
    {"protocol keypad arrows, Begin, with Ctrl", "\x1b[57419u\x1b[57427u\x1b[57420;5u",
     "Up KP-5 Ctrl-Down"},
    // Mouse.
    {"SGR left release", "\x1b[<0;11;4M\x1b[<0;11;4m", "left@10,3"},
    {"SGR right release", "\x1b[<2;1;1M\x1b[<2;1;1m", "right@0,0"},
    {"SGR middle and motion ignored", "\x1b[<1;5;5m\x1b[<32;5;5m\x1b[<35;5;5M", ""},
    {"SGR wheel up and down", "\x1b[<64;5;5M\x1b[<65;80;25M", "wheel:Up wheel:Down"},
    {"SGR wheel with Shift, Alt, Ctrl", "\x1b[<68;1;1M\x1b[<73;1;1M\x1b[<81;1;1M",
     "wheel:Up wheel:Down wheel:Down"},
    {"SGR wheel release form, sideways, drag, extra buttons ignored",
     "\x1b[<64;5;5m\x1b[<66;5;5M\x1b[<67;5;5M\x1b[<96;5;5M\x1b[<128;5;5M\x1b[<129;5;5M", ""},
    {"SGR wheel between press and release", "\x1b[<0;3;3M\x1b[<65;3;3M\x1b[<0;3;3m",
     "wheel:Down left@2,2"},
    {"X10 wheel up and down", "\x1b[M`!!\x1b[Ma!!", "wheel:Up wheel:Down"},
    {"X10 wheel with Ctrl, sideways ignored", "\x1b[Mq!!\x1b[Mb!!\x1b[Mc!!", "wheel:Down"},
    {"X10 wheel inside a click", "\x1b[M +%\x1b[Ma+%\x1b[M#+%", "wheel:Down left@10,4"},
    {"SGR far column", "\x1b[<0;300;2m", "left@299,1"},
    {"SGR zero position ignored", "\x1b[<0;0;1m", ""},
    {"X10 press then release", "\x1b[M +%\x1b[M#+%", "left@10,4"},
    {"X10 right", "\x1b[M\"!!\x1b[M#!!", "right@0,0"},
    {"X10 release without press", "\x1b[M#+%", ""},
    {"X10 bytes that look like controls", "\x1b[M \xff\xff\x1b[M#\xff\xff", "left@222,222"},
    // Paste.
    {"paste as characters", "\x1b[200~ab\xc3\xa9\x1b[201~", "paste:'a' paste:'b' paste:0x0082"},
    {"paste cannot fire Enter, Esc or keys", "\x1b[200~a\r\n\x1b\x1b[A\tb\x1b[201~x",
     "paste:'a' paste:'b' 'x'"},
    {"mouse inside a paste dropped", "\x1b[200~\x1b[<0;1;1m\x1b[<65;1;1M\x1b[201~", ""},
    // Answers to queries.
    {"mode answers go to the device", "\x1b[?2026;2$ya\x1b[?2026;0$y\x1b[?1;2$yb",
     "mode:2026=2 'a' mode:2026=0 mode:1=2 'b'"},
    {"keyboard-protocol and device-attributes answers go to the device",
     "\x1b[?0ua\x1b[?1u\x1b[?64;1;2;22c", "keyboard:0 'a' keyboard:1 attributes"},
    {"malformed mode answers swallowed", "\x1b[?2026$y\x1b[2026;1$y\x1b[?2026;1;3$y", ""},
    // Broken and unknown sequences.
    {"unknown CSI swallowed", "\x1b[99~\x1b[1;2;3;4;5z", ""},
    {"focus reports swallowed", "\x1b[I\x1b[O", ""},
    {"OSC swallowed", "\x1b]11;rgb:0/0/0\x07q\x1b]0;t\x1b\\w", "'q' 'w'"},
    {"CSI broken by a control byte", "\x1b[12\rq", "Enter 'q'"},
    {"CSI broken by Esc", "\x1b[1;\x1b[A", "Grey-Up"},
    {"unfinished CSI at the delay", "\x1b[1;5", ""},
    {"overlong CSI swallowed whole", "\x1b[" + std::string(200, '1') + "~z", "'z'"},
    {"overlong OSC swallowed whole", "\x1b]" + std::string(500, 'x') + "\x07z", "'z'"},
    {"many parameters", "\x1b[" + std::string(40, ';') + "A", "Grey-Up"},
    {"huge parameter", "\x1b[99999999999;5A", "Grey-Ctrl-Up"},
};

// gtest allows only letters, digits and underscores in parameter names, so the descriptions, with
// their spaces and commas, cannot serve as names unchanged.
INSTANTIATE_TEST_SUITE_P(Sequences, DecoderTable, ::testing::ValuesIn(kCases),
                         CaseNamesFromPrint());

TEST(Decoder, LatinOneWithoutUtf8) {
  // With UTF-8 off each high byte is a whole character: 0xE9 is é, 0x82 in CP437, and 0xC7 is Ç,
  // 0x80 there. The expected codes hold only while CP437 is the active page.
  EXPECT_EQ(decode("\xe9\xc7", false), "0x0082 0x0080");
  EXPECT_EQ(decode("\xa4", false), "Not-In-Page");  // the currency sign is no CP437 character
}

// Typed and pasted text becomes bytes of the active page; what it lacks is refused, once per
// paste.
TEST(Decoder, TextFollowsTheActivePage) {
  // The page is shared by the whole process and not held in the decoder, so decode() picks it up
  // without being told. ASSERT stops here if the page is refused, as the codes below mean nothing
  // under another one.
  ASSERT_TRUE(code_page_select(852));
  EXPECT_EQ(decode("Łódź"), "0x009D 0x00A2 'd' 0x00AB");
  // Two characters, € and Ж, are missing from 852, yet only the first yields Not-In-Page; the
  // letters after each still come through.
  EXPECT_EQ(decode("\x1b[200~a€bЖłÓ\x1b[201~"),
            "paste:'a' paste:Not-In-Page paste:'b' paste:0x0088 paste:0x00E0");
  ASSERT_TRUE(code_page_select(866));
  EXPECT_EQ(decode("ЖрŁ"), "0x0086 0x00E0 Not-In-Page");
  // Puts the shared page state back, because other tests here expect CP437 codes.
  code_page_reset_state();
}

TEST(Decoder, ALocaleCharsetsBytesAreItsLetters) {
  ASSERT_TRUE(code_page_select(852));
  TermDecoder d;
  term_decoder_init(&d, TERM_ESC_DELAY_DEFAULT_MS, false);
  // Indexed by byte minus 0x80, so only the high half needs entries. An entry left at zero marks a
  // byte without a character, which is dropped without even a Not-In-Page.
  char32_t latin2[TERM_CHARSET_HIGH] = {};
  latin2[0xA3 - 0x80] = U'Ł';
  latin2[0xBF - 0x80] = U'ż';
  term_decoder_set_charset(&d, latin2);
  std::vector<TermEvent> out;
  const std::uint8_t bytes[] = {0xA3, 0xBF, 0x90};
  // Two conversions take place: the charset turns 0xA3 into Ł, then page 852 turns Ł into 0x9D. No
  // tick is needed, since nothing here begins an escape sequence.
  term_decoder_feed(&d, bytes, sizeof bytes, 1000, &out);
  EXPECT_EQ(describe(out), "0x009D 0x00BE");  // 0x90 stands for nothing in the charset
  code_page_reset_state();
}

// Timing: the Esc delay decides between a lone Esc and the start of a sequence.
class DecoderTiming : public ::testing::Test {
 protected:
  // A literal 25 ms, so the times written in the tests stay right whatever the default constant
  // is.
  void SetUp() override { term_decoder_init(&d, 25, true); }
  // Events pile up in out over the whole test, so each describe(out) shows everything since the
  // start or the last clear(), not just what this feed added.
  void feed(const std::string& s, std::uint64_t t) {
    term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), t, &out);
  }
  TermDecoder d;
  std::vector<TermEvent> out;
};

TEST_F(DecoderTiming, LoneEscWaitsForTheDelay) {
  feed("\x1b", 100);
  // The limit is inclusive: with an arrival at 100 and a delay of 25, a tick at 124 gives nothing
  // and one at 125 gives the key.
  term_decoder_tick(&d, 124, &out);
  EXPECT_EQ(describe(out), "");
  std::uint64_t at = 0;
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  EXPECT_EQ(at, 125u);
  term_decoder_tick(&d, 125, &out);
  EXPECT_EQ(describe(out), "Esc");
  EXPECT_FALSE(term_decoder_deadline(&d, &at));
}

TEST_F(DecoderTiming, SequenceSplitWithinTheDelayIsOneKey) {
  feed("\x1b[", 100);
  feed("2", 110);
  feed("3~", 120);
  // No tick is needed, because the final '~' completes the key as it arrives. The pauses of 10 ms
  // each stay under the delay.
  EXPECT_EQ(describe(out), "F11");
}

TEST_F(DecoderTiming, EscThenLetterAfterTheDelayIsEscAndLetter) {
  feed("\x1b", 100);
  // No tick ran in between, so the feed itself has to notice that the Esc fell due at 125 and
  // deliver it before the letter. Otherwise a late tick would turn two keys into Alt-M.
  feed("m", 200);
  EXPECT_EQ(describe(out), "Esc 'm'");
}

TEST_F(DecoderTiming, SecondEscWaitsItsOwnDelay) {
  // Esc, then an arrow key split across reads: the arrow's Esc waits from its own arrival.
  feed("\x1b", 100);
  // This Esc is due at 120+25=145. Were it measured from the first one, it would fall due at 125,
  // and the "[A" at 135 would come out as characters.
  feed("\x1b", 120);
  term_decoder_tick(&d, 130, &out);
  EXPECT_EQ(describe(out), "Esc");
  feed("[A", 135);
  EXPECT_EQ(describe(out), "Esc Grey-Up");
}

TEST_F(DecoderTiming, EscThenBracketAfterTheDelay) {
  feed("\x1b[", 100);
  feed("A", 200);
  // ESC [ is both Alt-[ and the start of a CSI sequence, so it is held only for the Esc delay;
  // after 100 ms it is settled as Alt-[.
  EXPECT_EQ(describe(out), "0x1A00 'A'");
}

TEST_F(DecoderTiming, BegunSequenceWaitsByTheGapBetweenBytes) {
  // Each byte within the gap of the one before: one key, however long the whole takes.
  feed("\x1b[", 100);
  feed("1", 120);
  feed(";", 140);
  feed("5", 160);
  feed("A", 180);
  // The whole key takes 80 ms, more than three Esc delays, but no pause exceeds 20 ms.
  EXPECT_EQ(describe(out), "Grey-Ctrl-Up");
  std::uint64_t at = 0;
  feed("\x1b[1", 200);
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  // Once a parameter byte has followed the bracket, the input can no longer be Alt-[, so the wait
  // is TERM_SEQ_GAP_MS from the latest byte instead of the Esc delay.
  EXPECT_EQ(at, 200u + TERM_SEQ_GAP_MS);
}

// A reply of the terminal's split into bytes at a gap, with keys before and after it; the
// reply is awaited from time 0.
std::string split_reply(const std::string& reply, unsigned gap_ms) {
  TermDecoder d;
  term_decoder_init(&d, TERM_ESC_DELAY_DEFAULT_MS, true);
  // The second argument is a point in time, not a duration. At a gap of 200 ms the 11-byte mode
  // reply ends at 10+11*200=2210, past this window, and must still be read whole.
  term_decoder_expect_reply(&d, 2000);
  std::vector<TermEvent> out;
  std::uint64_t t = 10;
  auto feed = [&](const std::string& s) {
    term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), t, &out);
  };
  feed("a");
  for (char c : reply) {
    t += gap_ms;
    // Whatever the wait, nothing is delivered between two bytes of the reply.
    term_decoder_tick(&d, t - 1, &out);
    // One byte per call, so the reply is cut at every possible place, including between ESC and
    // the bracket.
    feed(std::string(1, c));
  }
  // An arrow and a letter right behind the reply show that the decoder has returned to reading
  // keys, with no byte of the reply left over.
  feed("\x1b[Bz");
  term_decoder_tick(&d, t + TERM_PASTE_IDLE_MS, &out);
  return describe(out);
}

TEST(DecoderReplies, SplitRepliesAreNeverKeys) {
  // The range runs from gaps shorter than the Esc delay to ones that outlast it, where an
  // unexpected ESC would already have been delivered as a key.
  for (unsigned gap : {1u, 5u, 20u, 50u, 200u}) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(split_reply("\x1b[?2026;1$y", gap), "'a' mode:2026=1 Grey-Down 'z'");
    EXPECT_EQ(split_reply("\x1b[?1u", gap), "'a' keyboard:1 Grey-Down 'z'");
    EXPECT_EQ(split_reply("\x1b[?62;22c", gap), "'a' attributes Grey-Down 'z'");
  }
}

TEST(DecoderReplies, KeysAfterAnEscWhileAReplyIsAwaitedAreAsWithout) {
  // Esc, then y after the Esc delay: no reply goes on so, so it is Esc and 'y', not Alt-Y.
  TermDecoder d;
  term_decoder_init(&d, TERM_ESC_DELAY_DEFAULT_MS, true);
  // The window stays open for the whole test, so each result below is reached while a reply is
  // still awaited.
  term_decoder_expect_reply(&d, 5000);
  std::vector<TermEvent> out;
  const auto feed = [&](const char* s, std::uint64_t t) {
    term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>(s), std::strlen(s), t, &out);
  };
  feed("\x1b", 100);
  feed("y", 200);
  feed("\x1by", 300);  // together: Alt-Y, as always
  feed("\x1b[", 400);
  feed("A", 500);  // ESC [ then a key's final late: Alt-[ and 'A', as without the wait
  // The awaited replies go on with "[?" after the ESC, so neither 'y' nor the 'A' after the
  // bracket can belong to one, and the ordinary Esc delay decides.
  EXPECT_EQ(describe(out), "Esc 'y' Alt-Y 0x1A00 'A'");
}

TEST(DecoderReplies, EscWaitsLongerOnlyWhileAReplyIsAwaited) {
  TermDecoder d;
  term_decoder_init(&d, TERM_ESC_DELAY_DEFAULT_MS, true);
  std::vector<TermEvent> out;
  std::uint64_t at = 0;
  term_decoder_expect_reply(&d, 1000);
  term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>("\x1b"), 1, 100, &out);
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  // Inside the window a lone ESC may be the first byte of a reply, so it is held for the longer
  // reply gap. A real Esc key is thus delayed, not lost.
  EXPECT_EQ(at, 100u + TERM_REPLY_GAP_MS);
  term_decoder_tick(&d, at, &out);
  EXPECT_EQ(describe(out), "Esc");
  // After the window (or once the answers are in), a lone Esc is the key after its delay.
  term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>("\x1b"), 1, 1000, &out);
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  // The ESC arrives exactly at 1000, the window's end, and already gets the short delay: the end
  // itself is outside the window.
  EXPECT_EQ(at, 1000u + TERM_ESC_DELAY_DEFAULT_MS);
  // Delivers the pending Esc, so that the last part begins with nothing waiting.
  term_decoder_tick(&d, at, &out);
  term_decoder_expect_reply(&d, 5000);
  // Zero closes a window that is still open, so the ESC at 1100 has the short delay although 5000
  // lies far ahead.
  term_decoder_expect_reply(&d, 0);
  term_decoder_feed(&d, reinterpret_cast<const std::uint8_t*>("\x1b"), 1, 1100, &out);
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  EXPECT_EQ(at, 1100u + TERM_ESC_DELAY_DEFAULT_MS);
}

TEST_F(DecoderTiming, EscDelayFromEnvironment) {
  EXPECT_EQ(term_esc_delay(nullptr), TERM_ESC_DELAY_DEFAULT_MS);
  EXPECT_EQ(term_esc_delay(""), TERM_ESC_DELAY_DEFAULT_MS);
  EXPECT_EQ(term_esc_delay("100"), 100u);
  EXPECT_EQ(term_esc_delay("0"), 0u);
  EXPECT_EQ(term_esc_delay("fast"), TERM_ESC_DELAY_DEFAULT_MS);
  EXPECT_EQ(term_esc_delay("-5"), TERM_ESC_DELAY_DEFAULT_MS);
  // A number too large to hold is capped at the maximum, while text that is no number, or a
  // negative one, gives the default. Zero is a valid setting of its own.
  EXPECT_EQ(term_esc_delay("999999999999999999999"), TERM_ESC_DELAY_MAX_MS);
  // Starts the fixture's decoder again with no delay: an Esc is then due in the very millisecond
  // it arrives, so a tick at 100 is enough.
  term_decoder_init(&d, 0, true);
  feed("\x1b", 100);
  term_decoder_tick(&d, 100, &out);
  EXPECT_EQ(describe(out), "Esc");
}

TEST_F(DecoderTiming, PasteSurvivesPausesUntilItsEnd) {
  feed("\x1b[200~ab", 100);
  feed("\x1b", 150);  // the end marker split across reads
  // The marker is broken by a pause of 250 ms, ten times the Esc delay. Within a paste the ESC
  // must be neither delivered as a key nor cut off from the rest of the marker.
  feed("[201~", 400);
  feed("c", 410);
  EXPECT_EQ(describe(out), "paste:'a' paste:'b' 'c'");
}

TEST_F(DecoderTiming, PasteWithoutEndMarkerEndsWhenSilent) {
  feed("\x1b[200~ab", 100);
  std::uint64_t at = 0;
  ASSERT_TRUE(term_decoder_deadline(&d, &at));
  // The silence is counted from the last bytes received. Without this limit a lost end marker
  // would leave all later typing treated as pasted text.
  EXPECT_EQ(at, 100u + TERM_PASTE_IDLE_MS);
  term_decoder_tick(&d, at, &out);
  EXPECT_FALSE(term_decoder_deadline(&d, &at));
  feed("\r", at + 10);
  // Enter is the proof that the paste is over, since a carriage return within one is dropped.
  EXPECT_EQ(describe(out), "paste:'a' paste:'b' Enter");
}

// A paste holds at most TERM_PASTE_MAX bytes of text; the rest of it is dropped, and what
// follows the paste is read as usual.
TEST_F(DecoderTiming, PasteIsCappedAndWhatFollowsComesThrough) {
  feed("\x1b[200~", 100);
  const std::string chunk(4096, 'x');
  // Sends at least four times the cap. Each 'x' is one byte and one event, so the events counted
  // below equal the bytes kept.
  for (std::size_t sent = 0; sent < 4 * TERM_PASTE_MAX; sent += chunk.size()) feed(chunk, 101);
  // The é comes after the cap is reached and is dropped, but the end marker behind it must still
  // be recognised, or the 'a' would be lost with the rest.
  feed("\xc3\xa9\x1b[201~a", 102);
  std::size_t pasted = 0;
  for (const TermEvent& e : out) pasted += e.kind == TermEventKind::paste ? 1 : 0;
  EXPECT_EQ(pasted, TERM_PASTE_MAX);
  EXPECT_EQ(out.back().kind, TermEventKind::key);
  EXPECT_EQ(describe({out.back()}), "'a'");
  out.clear();
  // The count of bytes belongs to a single paste; carried over, it would leave no room for these
  // two.
  feed("\x1b[200~bc\x1b[201~", 103);  // the next paste starts afresh
  EXPECT_EQ(describe(out), "paste:'b' paste:'c'");
}

// All bytes share one arrival time, so only the splitting is tested, not the delays. It cuts
// through a CSI key, a two-byte UTF-8 character, a mouse report and an SS3 key.
TEST_F(DecoderTiming, BytesOneAtATimeDecodeAsOneChunk) {
  const std::string all = "\x1b[1;5F\xc3\xa9\x1b[<2;4;5m\x1bOP";
  for (char c : all) {
    const char s[2] = {c, 0};
    if (c == 0) continue;
    feed(s, 100);
  }
  EXPECT_EQ(describe(out), "Grey-Ctrl-End 0x0082 right@3,4 F1");
}

}  // namespace
}  // namespace textui
