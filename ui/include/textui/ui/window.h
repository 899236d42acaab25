// Text windows of the C++ interface: a framed rectangle whose UTF-8 output wraps and
// scrolls inside it, and whose input edits a line at its cursor. Its end puts back the
// screen it covered.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <textui/ui/result.h>
#include <textui/ui/theme.h>

namespace textui::ui {

class Window {
 public:
  // open: a window with its frame's top-left corner at (left, top), frame included;
  // refused when it is below 3 x 3 or does not fit the screen.
  [[nodiscard]] static Result<Window> open(int left, int top, int width, int height,
                                           std::string_view title = {}, const Theme& theme = {});
  // print: writes the text at the window's cursor ("\n" starts a line), wrapping and
  // scrolling inside it.
  Status print(std::string_view text);
  // input: edits a field of width characters at the cursor, starting as initial; the text
  // after Enter, nothing after Esc. Refused when the field does not fit the line.
  Result<std::optional<std::string>> input(int width, std::string_view initial = {});
  // move_to: the cursor to (col, row) of the interior, from (1, 1); refused outside it.
  Status move_to(int col, int row);
  // clear: blanks the interior, cursor at (1, 1).
  void clear();

  Window(Window&&) noexcept;
  Window& operator=(Window&&) noexcept;
  ~Window();

  struct Data;

 private:
  explicit Window(std::unique_ptr<Data> d);
  std::unique_ptr<Data> d_;
};

}  // namespace textui::ui
