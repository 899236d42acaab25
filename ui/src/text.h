// Internals of the C++ interface: UTF-8 texts into the active page, hot-key markup into the
// byte interface's entries, and the help of the widget running now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <textui/ui/result.h>

namespace textui::ui::detail {

// page: the UTF-8 text as bytes of the active page; characters it lacks add to missing.
std::string page(std::string_view utf8, std::size_t& missing);

// The byte interface's entries of a list of marked texts: each entry the hot-key letter
// and the text, when any text has a hot key (hot true), else the texts as they are.
struct Entries {
  std::vector<std::string> texts;
  bool hot = false;
};
// entries: the entries of the UTF-8 marked texts; refused with the text at fault.
Result<Entries> entries(const std::vector<std::string_view>& marked);
// cat: the pieces in one string, appended one by one (g++ 12 at -O3 warns falsely, with
// -Wrestrict, on a literal + std::string).
std::string cat(std::initializer_list<std::string_view> pieces);

// unmarked: the marked text as it shows ("&File" is "File", "&&" is "&").
std::string unmarked(std::string_view marked);
// pointers: the entries' C strings, ended by a null pointer.
std::vector<const char*> pointers(const std::vector<std::string>& texts);

// While it lives, F1 in a popup menu calls menu(item) and F1 on a bar calls bar(title)
// (numbers from 1); the one it replaced comes back at its end, so nested runs keep theirs.
class HelpScope {
 public:
  HelpScope(std::function<void(int)> menu, std::function<void(int)> bar = {});
  ~HelpScope();
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;

 private:
  friend void menu_help(std::int16_t item);
  friend void bar_help(std::int16_t title);
  std::function<void(int)> menu_, bar_;
  HelpScope* outer_;
};
// menu_help, bar_help: the byte interface's help callbacks that call the scope's.
void menu_help(std::int16_t item);
void bar_help(std::int16_t title);

// call_help: calls the help, or beeps (as F1 without help does) when there is none.
void call_help(const std::function<void()>& help);

}  // namespace textui::ui::detail
