// The line editor: one line in a fixed-width field at the cursor, overwrite and insert mode,
// ended by Enter (accept) or Esc (cancel).
#pragma once

#include <cstdint>

namespace textui {

inline constexpr std::uint8_t EDIT_ESCAPED = 255;
inline constexpr int EDIT_MAX_LENGTH = 255;

// The length-prefixed buffer: room for the longest field, so no length can overrun it.
struct EditBuffer {
  std::uint8_t max_length;         // characters the field holds, 1 to 255; the caller's
  std::uint8_t result_length;      // written by edit_line; EDIT_ESCAPED after Esc
  char text[EDIT_MAX_LENGTH + 1];  // initial text in, result out, NUL-terminated
};

// edit_line: edits the field at the cursor (max_length + 1 columns) until Enter or Esc, with
// pastes welcome while it waits; returns buf->text. The cursor stays where the ending key found
// it, in the normal shape; a field of 0 characters takes no text.
char* edit_line(EditBuffer* buf);

}  // namespace textui
