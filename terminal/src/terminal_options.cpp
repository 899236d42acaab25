/*
 * Settles the terminal's settings from the program's record and the environment, the environment
 * winning where its value is usable. Each resolving step edits one copy of the record in place,
 * and a value it cannot use leaves what was there before. The result is kept in a file-wide record
 * that the terminal device reads when it opens and again while it delivers keys. That record is
 * filled either by an explicit set or, failing that, on the first read.
 */
#include "terminal_options.h"

#include <textui/platform/code_page.h>
#include <textui/platform/quote.h>
#include <textui/platform/screen.h>
#include <textui/terminal/decoder.h>

#include "term_colour.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace textui {

namespace {

// A fault found in the environment: onto *said where the caller keeps them, else on stderr.
__attribute__((format(printf, 2, 3))) void say(std::string* said, const char* format, ...) {
  // vsnprintf bounds the message to 511 characters and the terminator, so a very long value is
  // cut.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (said != nullptr)
    *said += line;
  else
    std::fputs(line, stderr);
}

// A switch from a variable naming its two values; unset or empty leaves *value as it is.
void env_switch(const char* name, const char* on, const char* off, bool* value, std::string* said) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return;
  // The match is exact, case included: for a 1/0 switch, "true" is reported and changes nothing.
  if (std::strcmp(v, on) == 0)
    *value = true;
  else if (std::strcmp(v, off) == 0)
    *value = false;
  else
    say(said, "textui: %s=%s is neither %s nor %s; ignored\n", name, quote_for_message(v).c_str(),
        on, off);
}

std::string page_list() {
  std::string s;
  for (int p : CODE_PAGES) s += (s.empty() ? "" : ", ") + std::to_string(p);
  return s;
}

// The program's page, then the user's: each only when it is provided.
void resolve_code_page(int* page, std::string* said) {
  // Dropped before the environment is looked at, so a refused user page leaves either a provided
  // page or 0.
  if (*page != 0 && !code_page_provided(*page)) {
    say(said, "textui: code page %d is not provided (%s); ignored\n", *page, page_list().c_str());
    *page = 0;
  }
  const char* v = std::getenv(ENV_CODEPAGE);
  if (v == nullptr || *v == '\0') return;
  int asked = 0;
  // The span of digits must end at the terminator: "437x" stops at the x and is refused. Five
  // digits at most keep atoi within int (99999).
  const bool number = v[std::strspn(v, "0123456789")] == '\0' && std::strlen(v) <= 5;
  if (number) asked = std::atoi(v);
  if (number && code_page_provided(asked))
    *page = asked;
  else
    say(said, "textui: %s=%s is no code page provided here (%s); ignored\n", ENV_CODEPAGE,
        quote_for_message(v).c_str(), page_list().c_str());
}

// TEXTUI_COLOR, else NO_COLOR (no-color.org: set and not empty), over the record.
void resolve_colour(TerminalColour* colour, std::string* said) {
  // NO_COLOR goes first so that the more specific variable can override it: with NO_COLOR=1, a
  // setting of 256 ends as ansi256, while an unknown word leaves mono.
  if (const char* n = std::getenv(ENV_NO_COLOR); n != nullptr && *n != '\0')
    *colour = TerminalColour::mono;
  const char* v = std::getenv(ENV_COLOR);
  if (v == nullptr || *v == '\0') return;
  constexpr struct {
    const char* name;
    TerminalColour colour;
  } kNames[] = {{"mono", TerminalColour::mono},
                {"16", TerminalColour::ansi16},
                {"256", TerminalColour::ansi256},
                {"rgb", TerminalColour::rgb}};
  for (const auto& n : kNames) {
    if (std::strcmp(v, n.name) == 0) {
      *colour = n.colour;
      return;
    }
  }
  say(said, "textui: %s=%s is none of mono, 16, 256, rgb; ignored\n", ENV_COLOR,
      quote_for_message(v).c_str());
}

void resolve_palette(const char** palette, std::string* said) {
  // Parsed only to test the text; the option stays a string, which the device parses again when it
  // sets its colours.
  Rgb p[16];
  if (const char* v = std::getenv(ENV_PALETTE); v != nullptr && *v != '\0') {
    if (palette_parse(v, p))
      *palette = v;
    else
      say(said, "textui: %s=%s is neither vga nor sixteen #RRGGBB; ignored\n", ENV_PALETTE,
          quote_for_message(v).c_str());
  }
  // A palette from the program that does not parse is dropped without a message; null then means
  // none was given.
  if (*palette != nullptr && !palette_parse(*palette, p)) *palette = nullptr;
}

// Tells a stored record from the default one, which looks no different by its contents.
bool g_settings_set = false;
TerminalOptions g_settings;

}  // namespace

// Works on a copy, so the caller's record stays as it was; null starts from the defaults.
TerminalOptions terminal_options_resolve(const TerminalOptions* given, std::string* said) {
  TerminalOptions o = given != nullptr ? *given : TerminalOptions{};
  env_switch(ENV_ALTSCREEN, "1", "0", &o.alt_screen, said);
  env_switch(ENV_MOUSE, "1", "0", &o.mouse, said);
  env_switch(ENV_CTRL_Z, "key", "suspend", &o.ctrl_z_key, said);
  env_switch(ENV_WHEEL, "1", "0", &o.wheel, said);
  env_switch(ENV_CURSOR, "visible", "hidden", &o.focus_cursor_visible, said);
  env_switch(ENV_SYNC, "1", "0", &o.synchronized_output, said);
  env_switch(ENV_KEYS, "progressive", "legacy", &o.keyboard_protocol, said);
  env_switch(ENV_STDERR, "hold", "pass", &o.hold_stderr, said);
  resolve_colour(&o.colour, said);
  resolve_palette(&o.palette, said);
  resolve_code_page(&o.code_page, said);
  // The sign is tested before the cast, since -1 as unsigned would become huge and end at the
  // maximum instead of the default.
  o.esc_delay_ms = static_cast<int>(std::min<unsigned>(
      o.esc_delay_ms < 0 ? TERM_ESC_DELAY_DEFAULT_MS : static_cast<unsigned>(o.esc_delay_ms),
      TERM_ESC_DELAY_MAX_MS));
  // Not a number of milliseconds: ignored, as terminal programs ignore it.
  if (const char* d = std::getenv(ENV_ESCDELAY);
      d != nullptr && *d != '\0' && d[std::strspn(d, "0123456789")] == '\0')
    o.esc_delay_ms = static_cast<int>(term_esc_delay(d));
  if (const char* size = std::getenv(ENV_SCREEN); size != nullptr && *size != '\0') {
    int cols = 0, rows = 0;
    if (parse_screen_size(size, &cols, &rows)) {
      o.screen_cols = cols;
      o.screen_rows = rows;
    } else {
      say(said, "textui: %s=%s is no screen size such as 80x25; ignored\n", ENV_SCREEN,
          quote_for_message(size).c_str());
    }
  }
  // Both sizes end up positive or both 0, so the device can test the columns alone: 80 by 0
  // becomes 0 by 0, and the terminal's own size is used.
  if (o.screen_cols != 0 || o.screen_rows != 0) {
    if (o.screen_cols <= 0 || o.screen_rows <= 0) {
      o.screen_cols = o.screen_rows = 0;
    } else {
      o.screen_cols = std::clamp(o.screen_cols, SCREEN_MIN_COLUMNS, SCREEN_MAX_COLUMNS);
      o.screen_rows = std::clamp(o.screen_rows, SCREEN_MIN_ROWS, SCREEN_MAX_ROWS);
    }
  }
  return o;
}

// The environment is read once here; later changes to it go unseen. The reference is to the shared
// record, so a later set shows through it.
const TerminalOptions& terminal_settings() {
  if (!g_settings_set) {
    g_settings = terminal_options_resolve(nullptr);
    g_settings_set = true;
  }
  return g_settings;
}

// Stores the record as given: environment overrides and range checks apply only if the caller
// resolved it first.
void terminal_settings_set(const TerminalOptions& settings) {
  g_settings = settings;
  g_settings_set = true;
}

}  // namespace textui
