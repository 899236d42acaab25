// The headless script parser: pure, so it is unit-tested and fuzzed; scripts are outside input.
#include <textui/platform/ascii.h>
#include <textui/platform/code_page.h>
#include <textui/platform/files.h>
#include <textui/platform/headless_script.h>
#include <textui/platform/keys.h>
#include <textui/platform/mouse_driver.h>
#include <textui/platform/quote.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace textui {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// UTF-8 text as bytes of the active page; false (with the reason) when a character has none.
bool to_page_bytes(std::string_view text, std::string* out, std::string* why) {
  out->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = utf8_next(text, &i);
    // The decoder hands back U+FFFD for bytes it can't decode, so that value ends the conversion.
    // What was converted before it stays in out, and both callers drop it on false.
    if (cp == 0xFFFD) {
      *why = "malformed UTF-8";
      return false;
    }
    std::uint8_t b = 0;
    if (!code_page_byte(0, cp, &b)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "U+%04X is no character of code page %d",
                    static_cast<unsigned>(cp), code_page_active());
      *why = buf;
      return false;
    }
    *out += static_cast<char>(b);
  }
  return true;
}

// A start-screen row: optional blanks and row number, then text between the first and the
// last bar. False when the line is no row.
bool screen_row(std::string_view line, std::string_view* text) {
  // Traced on " 3 |ab|  ": i stops at the first bar, 3, and end drops the trailing blanks to 7, so
  // the text is the 7 - 3 - 2 = 2 characters from index 4, "ab".
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  while (i < line.size() && blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '|') return false;
  std::size_t end = line.size();
  while (end > i && blank(line[end - 1])) --end;
  // The two bars must be different ones: a lone "|" gives 1 here and is no row, "||" gives 2 and
  // is an empty row. Blanks and further bars between them belong to the text.
  if (end - i < 2 || line[end - 1] != '|') return false;
  *text = line.substr(i + 1, end - i - 2);
  return true;
}

bool parse_number(std::string_view s, int* out) {
  // Four digits at most keep v within 9999, so the sum below can't overflow. Signs and blanks are
  // refused, and out is left alone on failure.
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// Only a is folded, so b must already be in lower case: "LEFT" matches "left", but nothing with a
// letter in it would match "Left".
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(static_cast<std::uint8_t>(a[i])) != static_cast<std::uint8_t>(b[i]))
      return false;
  }
  return true;
}

// The state of one parse. Both entry points feed it through line() and stop at the first false,
// handing over to refuse(). They fill the first five members by position, so the order of those
// must stay.
struct Parser {
  int width, height;
  HeadlessScriptLimits limits;
  HeadlessScript* out;
  std::string error;
  int line_no = 0;
  std::size_t total = 0;  // bytes of the script so far
  bool in_rows = false;   // right after the screen line or a row

  // Returns false in every case, so a check can record its message and give up in one return
  // statement.
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // The tokens of an event line: words, and quoted texts (kept with their quotes).
  bool tokens(std::string_view line, std::vector<std::string>* toks) {
    std::size_t i = 0;
    while (true) {
      while (i < line.size() && blank(line[i])) ++i;
      // A # opens a comment only where a token could start. Inside a word it is an ordinary
      // character, so '#' in single quotes still names that key.
      if (i >= line.size() || line[i] == '#') return true;
      std::string tok;
      if (line[i] == '"') {
        tok += '"';
        ++i;
        bool closed = false;
        while (i < line.size()) {
          const char c = line[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            tok += line[i++];
            continue;
          }
          tok += c;
        }
        if (!closed) return fail("text without its closing quote");
        if (i < line.size() && !blank(line[i]) && line[i] != '#')
          return fail("a blank must follow the closing quote");
        // The quotes stay on the token so that events() can tell the text "wait" from the word
        // wait. Inner escapes are already resolved, so only the first and last characters are to
        // be stripped later.
        tok += '"';
      } else {
        while (i < line.size() && !blank(line[i])) tok += line[i++];
      }
      toks->push_back(std::move(tok));
    }
  }

  // k stands on the word click and is moved on by two after success; the loop in events() then
  // steps past the cell. For click left 12,3 it goes from 0 to 2, then to 3.
  bool click(const std::vector<std::string>& toks, std::size_t* k) {
    if (*k + 2 >= toks.size()) return fail("click needs a button and a cell: click left 12,3");
    const std::string& b = toks[*k + 1];
    int button = 0;
    if (same_word(b, "left")) {
      button = MOUSE_BUTTON_LEFT;
    } else if (same_word(b, "right")) {
      button = MOUSE_BUTTON_RIGHT;
    } else {
      return fail("click button " + quote_for_message(b) + " is neither left nor right");
    }
    const std::string_view cell = toks[*k + 2];
    // The split is at the first comma, so 1,2,3 leaves "2,3" for the row, which parse_number
    // refuses, as it does the empty half of "12,".
    const std::size_t comma = cell.find(',');
    int col = 0, row = 0;
    if (comma == std::string_view::npos || !parse_number(cell.substr(0, comma), &col) ||
        !parse_number(cell.substr(comma + 1), &row))
      return fail("click cell " + quote_for_message(cell) + " is not COLUMN,ROW such as 12,3");
    // Script cells count from 1 and hclick is given cells from 0: on an 80-column screen column 80
    // is the last one accepted and is passed on as 79.
    if (col < 1 || col > width || row < 1 || row > height) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "click cell %d,%d is outside the screen of %d x %d", col, row,
                    width, height);
      return fail(buf);
    }
    out->groups.push(hclick(button, col - 1, row - 1));
    *k += 2;
    return true;
  }

  bool screen_line(const std::vector<std::string>& toks) {
    if (out->has_screen) return fail("a second start screen");
    if (toks.size() != 2) return fail("screen needs one attribute in hex: screen 1E");
    const std::string& a = toks[1];
    unsigned v = 0;
    const char* end = a.data() + a.size();
    const auto [stop, error] = std::from_chars(a.data(), end, v, 16);
    // Base 16 here takes no 0x prefix: the parse of "0x" stops at the x, short of end. Two digits
    // at most keep v within 0xFF, so the cast to a byte below loses nothing.
    if (a.empty() || a.size() > 2 || error != std::errc{} || stop != end)
      return fail("screen attribute " + quote_for_message(a) + " is no hex byte");
    out->has_screen = true;
    out->screen_attr = static_cast<std::uint8_t>(v);
    return true;
  }

  // Appends one row of the start screen. Rows may be fewer than the height and shorter than the
  // width; they are stored without padding.
  bool row(std::string_view text) {
    if (static_cast<int>(out->screen.size()) >= height) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "more start rows than the screen's %d", height);
      return fail(buf);
    }
    std::string bytes, why;
    if (!to_page_bytes(text, &bytes, &why)) return fail("start row: " + why);
    // Measured after conversion, when each character is one byte and so one column; the UTF-8
    // length would count an accented letter twice.
    if (static_cast<int>(bytes.size()) > width) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "start row of %zu characters is wider than the screen's %d",
                    bytes.size(), width);
      return fail(buf);
    }
    out->screen.push_back(std::move(bytes));
    return true;
  }

  // Turns one line into groups of events. The line "ab" wait F1 gives two: a and b, closed by
  // wait, then F1, closed by the end of the line. A line of blanks or a comment leaves the groups
  // as they were.
  bool events(std::string_view line) {
    HeadlessGroups& groups = out->groups;
    std::vector<std::string> toks;
    if (!tokens(line, &toks)) return false;
    if (toks.empty()) return true;
    if (toks[0] == "screen") return screen_line(toks);
    bool pending = false;  // events since the last group ended
    for (std::size_t k = 0; k < toks.size(); ++k) {
      const std::string& t = toks[k];
      if (t.size() >= 2 && t.front() == '"') {
        std::string bytes, why;
        if (!to_page_bytes(std::string_view(t).substr(1, t.size() - 2), &bytes, &why))
          return fail("text: " + why);
        for (char c : bytes) groups.push(hkey(key_for_char(static_cast<std::uint8_t>(c))));
        pending = true;
      } else if (t == "wait") {
        // Closes even when nothing is pending, so a wait on a line of its own counts too. Clearing
        // pending keeps the end of the line from closing a second time.
        groups.close();
        pending = false;
      } else if (t == "click") {
        if (!click(toks, &k)) return false;
        pending = true;
      } else if (t == "screen") {
        return fail("screen belongs on a line of its own");
      } else {
        KeyCode key = 0;
        if (!key_by_name(t, &key)) return fail("unknown key name " + quote_for_message(t));
        groups.push(hkey(key));
        pending = true;
      }
    }
    if (pending) groups.close();
    return true;
  }
  // One line of the script: its number counted, its size checked against the limits.
  bool line(std::string_view text, std::size_t consumed) {
    ++line_no;
    // Tested before the carriage return is removed, so in a file with CRLF line ends that byte
    // counts towards the limit.
    if (text.size() > limits.line)
      return fail("a line over " + std::to_string(limits.line) + " bytes");
    total += consumed;
    if (total > limits.bytes)
      return fail("the script is over " + std::to_string(limits.bytes) + " bytes");
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string_view row_text;
    // Rows are tried before events, so a line that starts and ends with a bar is never read as key
    // names.
    if (screen_row(text, &row_text))
      return in_rows ? row(row_text) : fail("a start row without a screen line before it");
    const bool had_screen = out->has_screen;
    const bool ok = events(text);
    // True only after the line that brought the start screen. Any other line that is no row, even
    // a blank one or a comment, ends the block, and a row after it is refused.
    in_rows = !had_screen && out->has_screen;
    return ok;
  }

  // Clears the whole script, so a caller doesn't get the part parsed before the error. err may be
  // null.
  bool refuse(HeadlessScriptError* err) {
    if (err != nullptr) *err = HeadlessScriptError{line_no, error};
    *out = HeadlessScript{};
    return false;
  }
};

}  // namespace

bool headless_script_parse(std::string_view text, int width, int height, HeadlessScript* out,
                           HeadlessScriptError* err, const HeadlessScriptLimits& limits) {
  *out = HeadlessScript{};
  Parser p{width, height, limits, out, {}};
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    // next steps over the newline, so its difference from pos counts that byte too. With "a\n" the
    // first pass ends at pos 2, the size of the text, and no empty last line is made up.
    const std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    if (!p.line(text.substr(pos, end - pos), next - pos)) return p.refuse(err);
    pos = next;
  }
  return true;
}

bool headless_script_read(std::FILE* in, int width, int height, HeadlessScript* out,
                          HeadlessScriptError* err, const HeadlessScriptLimits& limits) {
  *out = HeadlessScript{};
  Parser p{width, height, limits, out, {}};
  std::string text;
  while (true) {
    const FileLine got = file_read_line(in, limits.line, &text);
    if (got == FileLine::end) return true;
    if (got == FileLine::failed) {
      // line() never saw this line, so it is counted here to make the message name the line that
      // failed.
      ++p.line_no;
      p.fail(std::string("cannot be read: ") + std::strerror(errno));
      return p.refuse(err);
    }
    // The newline isn't part of text, so it is added back for the total; this keeps the byte limit
    // the same as in headless_script_parse.
    if (!p.line(text, text.size() + (got == FileLine::line ? 1 : 0))) return p.refuse(err);
    if (got == FileLine::last) return true;
  }
}

}  // namespace textui
