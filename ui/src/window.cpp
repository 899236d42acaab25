/*
 * Wraps the win_ functions in an owning object: text passes through detail::page on its way to the
 * window record, and input returns through to_utf8. A Window exists only after open succeeds, and
 * its record carries the cursor from one print, move_to or input to the next.
 */
#include <textui/ui/window.h>

#include <textui/platform/code_page.h>
#include <textui/windows/text_window.h>

#include "text.h"

namespace textui::ui {

struct Window::Data {
  TextWindow record{};
  // Also runs when win_open failed; open is then 0 and win_close does nothing. Otherwise it
  // repaints the cells saved at opening, so overlapping windows must be destroyed newest first.
  ~Data() { win_close(&record); }
};

Result<Window> Window::open(int left, int top, int width, int height, std::string_view title,
                            const Theme& theme) {
  auto d = std::make_unique<Data>();
  std::size_t missing = 0;
  const std::string t = detail::page(title, missing);
  if (win_open(&d->record, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
               static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
               t.empty() ? nullptr : t.c_str(), theme.window_frame, theme.window_text,
               theme.window_title, theme.window_border) != 0) {
    return Error{detail::cat({"a window of ", std::to_string(width), " x ", std::to_string(height),
                              " at ", std::to_string(left), ", ", std::to_string(top),
                              " is below 3 x 3 or does not fit the screen"})};
  }
  return Result<Window>(Window(std::move(d)), missing);
}

Window::Window(std::unique_ptr<Data> d) : d_(std::move(d)) {}
Window::Window(Window&&) noexcept = default;
// Closes the window held before, at a time when the incoming one is already open.
Window& Window::operator=(Window&&) noexcept = default;
Window::~Window() = default;

Status Window::print(std::string_view text) {
  std::size_t missing = 0;
  const std::string bytes = detail::page(text, missing);
  // In pieces whose CRs before LFs stay within what one win_printf writes.
  constexpr std::size_t piece = WIN_EXPANDED_MAX / 2;
  // A piece is 149 / 2 = 74 bytes: even 74 LFs expand to only 148, so win_printf cuts nothing.
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::string part = bytes.substr(at, piece);
    win_printf(&d_->record, "%s", part.c_str());
  }
  return done(missing);
}

Result<std::optional<std::string>> Window::input(int width, std::string_view initial) {
  std::size_t missing = 0;
  std::string text = detail::page(initial, missing);
  if (width < 1 || width > WIN_INPUT_MAX) {
    return Error{detail::cat({"an input of ", std::to_string(width), " characters (1 to 131)"})};
  }
  text.resize(static_cast<std::size_t>(width) + 1, '\0');
  // Ends an initial text longer than the field at width bytes; a shorter one is already
  // zero-padded.
  text[static_cast<std::size_t>(width)] = '\0';
  std::int16_t length = 0;
  // In a window 20 wide, 18 characters fit from column 1 but not from column 2.
  if (win_input(&d_->record, static_cast<std::int16_t>(width), text.data(), &length) != 0) {
    return Error{
        detail::cat({"an input of ", std::to_string(width), " characters does not fit the line"})};
  }
  // Esc gives an empty optional, whereas Enter on an empty field gives an empty string.
  if (length == WIN_INPUT_ESCAPED) return Result<std::optional<std::string>>({}, missing);
  return Result<std::optional<std::string>>(to_utf8(text.c_str()), missing);
}

Status Window::move_to(int col, int row) {
  if (win_gotoxy(&d_->record, static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)) !=
      0) {
    return Error{detail::cat(
        {"(", std::to_string(col), ", ", std::to_string(row), ") is outside the window"})};
  }
  return done();
}

void Window::clear() { win_clear(&d_->record); }

}  // namespace textui::ui
