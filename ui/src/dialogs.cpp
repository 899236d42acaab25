/*
 * Turns UTF-8 texts into code page lines, puts them in a box record and lets the byte interface's
 * widgets draw it and wait for the user. message and input_line share one path: open starts the
 * record, add_lines fills it, show places and runs it. That order matters, because the box's size
 * is known only once its lines are in. confirm keeps no record and hands its question straight to
 * confirm_box. Characters the page lacks are counted along the way and returned with a success.
 */
#include <textui/ui/dialogs.h>

#include <vector>

#include <textui/console/line_editor.h>
#include <textui/console/screen_primitives.h>
#include <textui/menus/message_box.h>
#include <textui/platform/code_page.h>
#include <textui/windows/confirm_box.h>

#include "text.h"

namespace textui::ui {
namespace {

// The message box record, freed however the call ends.
struct Box {
  MessageBox record{};
  // Held beside the record so that the characters whose address msgbox_init receives live as long
  // as the record does.
  std::string title;
  // A destructor's body runs before the members go, so the title still exists while the record is
  // freed.
  ~Box() { msgbox_free(&record); }
};

// add_lines: the page's lines of the text into the box; refused with the line at fault.
Status add_lines(Box& box, std::string_view text, std::size_t& missing) {
  // On a screen of 80 columns a line may take 76, unless MSGBOX_FORMAT_MAX is lower.
  const std::size_t widest = static_cast<std::size_t>(screen_width() - 4);
  std::size_t start = 0;
  for (int n = 1;; ++n) {
    // With no further "\n", find gives npos and min turns it into the text's end, which ends the
    // loop below. An empty text thus adds one empty line, and "a\n" adds "a" and an empty one.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = detail::page(text.substr(start, end - start), missing);
    if (n > MSGBOX_MAX_LINES) return Error{"a message of more than 23 lines"};
    if (line.size() > widest || line.size() > static_cast<std::size_t>(MSGBOX_FORMAT_MAX)) {
      return Error{detail::cat({"line ", std::to_string(n), " of the message is wider than ",
                                std::to_string(std::min<std::size_t>(widest, MSGBOX_FORMAT_MAX)),
                                " characters"})};
    }
    // The line goes in as an argument of "%s", so a percent sign in it is not read as a format.
    if (msgbox_printf(&box.record, "%s", line.c_str()) != 0) return Error{"out of memory"};
    if (end == text.size()) return done();
    start = end + 1;
  }
}

// centred: the place given, or the one that centres a box of that size.
Place centred(std::optional<Place> at, int width, int height) {
  if (at) return *at;
  // A box 20 wide on 80 columns starts at (80 - 20) / 2 + 1 = 31, with 30 columns free on either
  // side.
  return Place{(screen_width() - width) / 2 + 1, (screen_height() - height) / 2 + 1};
}

Status show(Box& box, std::optional<Place> at) {
  const Place p = centred(at, box.record.width, box.record.height);
  if (msgbox_show(&box.record, static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)) !=
      0) {
    return Error{detail::cat({"a box of ", std::to_string(box.record.width), " x ",
                              std::to_string(box.record.height), " does not fit at ",
                              std::to_string(p.x), ", ", std::to_string(p.y)})};
  }
  return done();
}

Status open(Box& box, std::string_view title, const Theme& theme, std::size_t& missing) {
  box.title = detail::page(title, missing);
  msgbox_init(&box.record, box.title.c_str(), theme.box_title, theme.box_frame, theme.box_text,
              theme.box_border);
  if (box.record.active == 0) return Error{"a message box's border is 1 to 3"};
  return done();
}

}  // namespace

Status message(std::string_view title, std::string_view text, const Theme& theme,
               std::optional<Place> at) {
  Box box;
  std::size_t missing = 0;
  if (Status s = open(box, title, theme, missing); !s) return s;
  if (Status s = add_lines(box, text, missing); !s) return s;
  if (Status s = show(box, at); !s) return s;
  return done(missing);
}

Result<bool> confirm(std::string_view question, const Theme& theme, std::optional<Place> at) {
  std::size_t missing = 0;
  const std::string text = detail::page(question, missing);
  // Widths are counted on the converted text, not the UTF-8 one, whose multibyte characters would
  // make the box look too wide.
  const int width = static_cast<int>(text.size()) + 4;
  // The box never reaches the last column (where it would fall back to another prompt).
  if (width > screen_width() - 1 || text.size() > static_cast<std::size_t>(CONFIRM_FORMAT_MAX)) {
    return Error{"the question is wider than the screen allows"};
  }
  // Centred as one column wider than width: 10 characters give width 14, and on 80 columns the box
  // starts at (80 - 15) / 2 + 1 = 33.
  const Place p = centred(at, width + 1, 3);
  const bool yes = confirm_box(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
                               theme.confirm_frame, theme.confirm_text, "%s", text.c_str()) == 1;
  return Result<bool>(yes, missing);
}

Result<std::optional<std::string>> input_line(std::string_view title, std::string_view prompt,
                                              int width, std::string_view initial,
                                              const Theme& theme, std::optional<Place> at) {
  // Checked before anything is built. The upper bounds also keep the blank line within add_lines'
  // limit: on 80 columns width is at most 73, the blank 74, the limit 76.
  if (width < 1 || width > EDIT_MAX_LENGTH || width > screen_width() - 7) {
    return Error{detail::cat({"an input of ", std::to_string(width), " characters does not fit"})};
  }
  Box box;
  std::size_t missing = 0;
  if (Status s = open(box, title, theme, missing); !s) return Error{s.why()};
  // The prompt, then a blank line as wide as the field: the box is made wide enough for it.
  const std::string blank(static_cast<std::size_t>(width) + 1, ' ');
  if (Status s = add_lines(box, std::string(prompt) + "\n" + blank, missing); !s) {
    return Error{s.why()};
  }
  EditBuffer buffer{};
  buffer.max_length = static_cast<std::uint8_t>(width);
  // An initial text longer than the field is cut to it after conversion, so the cut counts page
  // characters and cannot split a UTF-8 sequence.
  const std::string start = detail::page(initial, missing).substr(0, buffer.max_length);
  start.copy(buffer.text, start.size());
  box.record.input_on = 1;
  box.record.input_buf = &buffer;
  box.record.input_attr = theme.box_input;
  box.record.input_col = 1;
  // The blank line was added last, so the field lands on it even when the prompt has several
  // lines.
  box.record.input_row = box.record.line_count;
  if (Status s = show(box, at); !s) return Error{s.why()};
  // Esc gives an empty optional; Enter on an empty field gives an optional holding "".
  if (buffer.result_length == EDIT_ESCAPED) return Result<std::optional<std::string>>({}, missing);
  return Result<std::optional<std::string>>(to_utf8(buffer.text), missing);
}

}  // namespace textui::ui
