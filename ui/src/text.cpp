/*
 * Prepares texts for the byte interface and passes its F1 calls to the widget now running. Marked
 * texts are converted to the page, parsed for their hot key and then built into entries in a
 * second pass, since one hot key anywhere changes the form of the whole list. The help part rests
 * on one shared pointer, current: each HelpScope puts itself there and remembers the one before,
 * and the two plain callbacks look up their function through it.
 */
#include "text.h"

#include <textui/console/input.h>
#include <textui/platform/code_page.h>

namespace textui::ui::detail {
namespace {

// The letter of an entry without a hot key: a byte no text of ours marks and no key types
// in practice (a non-breaking space).
constexpr char NO_HOT_KEY = '\xFF';

// The at member is the place of the hot letter in shown, used to check that it is the first such
// letter.
struct Marked {
  std::string shown;
  char hot = 0;  // 0: none
  std::size_t at = 0;
};

// "E&xit" gives shown "Exit", hot 'x' and at 1; "R&&D" gives "R&D" without a hot key.
Result<Marked> parse(std::string_view utf8) {
  std::size_t missing = 0;
  const std::string bytes = page(utf8, missing);
  Marked m;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '&') {
      m.shown += bytes[i];
      continue;
    }
    // Tested first, because the lines below read the byte after the "&".
    if (i + 1 == bytes.size())
      return Error{detail::cat({"\"", std::string(utf8), "\": \"&\" ends the text"})};
    if (bytes[i + 1] == '&') {
      m.shown += bytes[++i];
      continue;
    }
    if (m.hot != 0) return Error{detail::cat({"\"", std::string(utf8), "\": two hot keys"})};
    // The letter is only noted here. The next round adds it to shown, so the present size is the
    // place it will take.
    m.hot = bytes[i + 1];
    m.at = m.shown.size();
  }
  // An entry carries the letter but not its place, so only a first occurrence can be marked.
  // "Se&e" has 'e' at 2 but first at 1 and is refused.
  if (m.hot != 0 && m.shown.find(m.hot) != m.at) {
    return Error{
        detail::cat({"\"", std::string(utf8), "\": the hot key is marked where its letter first ",
                     "occurs, so \"&\" must stand there"})};
  }
  return Result<Marked>(std::move(m), missing);
}

HelpScope* current = nullptr;

}  // namespace

std::string page(std::string_view utf8, std::size_t& missing) {
  std::size_t n = 0;
  std::string out = to_page(utf8, &n);
  // Adds and does not reset, so one counter can gather over several texts.
  missing += n;
  return out;
}

Result<Entries> entries(const std::vector<std::string_view>& marked) {
  std::vector<Marked> parsed;
  std::size_t missing = 0;
  for (std::string_view text : marked) {
    Result<Marked> m = parse(text);
    if (!m) return Error{m.why()};
    missing += m.replaced();
    parsed.push_back(std::move(*m));
  }
  Entries out;
  for (const Marked& m : parsed) out.hot = out.hot || m.hot != 0;
  for (Marked& m : parsed) {
    std::string entry;
    // "&File" and "Help" become "FFile" and NO_HOT_KEY followed by "Help"; with no mark in the
    // list, both would stay as they are.
    if (out.hot) entry += m.hot != 0 ? m.hot : NO_HOT_KEY;
    entry += m.shown;
    out.texts.push_back(std::move(entry));
  }
  return Result<Entries>(std::move(out), missing);
}

std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out += p;
  return out;
}

std::string unmarked(std::string_view marked) {
  std::string out;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    // Skips the "&" and adds what follows without looking at it, which covers "&&" too. A final
    // "&" stays, where parse would refuse the text.
    if (marked[i] == '&' && i + 1 < marked.size()) ++i;
    out += marked[i];
  }
  return out;
}

std::vector<const char*> pointers(const std::vector<std::string>& texts) {
  std::vector<const char*> out;
  // Good only while texts lives and is not changed.
  for (const std::string& t : texts) out.push_back(t.c_str());
  out.push_back(nullptr);
  return out;
}

HelpScope::HelpScope(std::function<void(int)> menu, std::function<void(int)> bar)
    : menu_(std::move(menu)), bar_(std::move(bar)), outer_(current) {
  // outer_ took the old value in the initialiser list, before this line. Scopes must end in
  // reverse order, as locals do, or current would point to a dead one.
  current = this;
}

HelpScope::~HelpScope() { current = outer_; }

void menu_help(std::int16_t item) {
  // Only the innermost scope is asked; if it has no function for this widget, nothing happens.
  if (current != nullptr && current->menu_) current->menu_(item);
}

void bar_help(std::int16_t title) {
  if (current != nullptr && current->bar_) current->bar_(title);
}

void call_help(const std::function<void()>& help) {
  if (help) {
    help();
  } else {
    beep();
  }
}

}  // namespace textui::ui::detail
