// Dialogs of the C++ interface: a message box, a yes/no confirmation and a line of input,
// centred on the screen unless a position is given; each puts back the screen it covered.
// Texts are UTF-8; a message's lines are split at "\n".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <textui/ui/result.h>
#include <textui/ui/theme.h>

namespace textui::ui {

// Where a dialog goes: its top-left corner, absolute from (1, 1); nothing: centred.
struct Place {
  int x = 0;
  int y = 0;
};

// message: shows the lines under the title until Enter, Esc or a click; refused with why
// (more than 23 lines, a line wider than the screen allows, a box that does not fit).
Status message(std::string_view title, std::string_view text, const Theme& theme = {},
               std::optional<Place> at = {});
// confirm: asks the question until y or a left click (true) or n or a right click (false);
// refused when it is wider than the screen.
Result<bool> confirm(std::string_view question, const Theme& theme = {},
                     std::optional<Place> at = {});
// input_line: a box with the prompt above a field of width characters that starts as
// initial; the text after Enter, nothing after Esc. Refused when it does not fit.
Result<std::optional<std::string>> input_line(std::string_view title, std::string_view prompt,
                                              int width, std::string_view initial = {},
                                              const Theme& theme = {},
                                              std::optional<Place> at = {});

}  // namespace textui::ui
