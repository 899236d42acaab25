// The line editor: one line in a fixed-width field at the cursor, overwrite and insert mode,
// ended by Enter (accept) or Esc (cancel), or by further keys a caller names.
#pragma once

#include <cstdint>

#include <textui/platform/keys.h>

namespace textui {

inline constexpr std::uint8_t EDIT_ESCAPED = 255;
inline constexpr int EDIT_MAX_LENGTH = 255;

// The length-prefixed buffer: room for the longest field, so no length can overrun it.
struct EditBuffer {
  std::uint8_t max_length;         // characters the field holds, 1 to 255; the caller's
  std::uint8_t result_length;      // written by edit_line; EDIT_ESCAPED after Esc
  char text[EDIT_MAX_LENGTH + 1];  // initial text in, result out, NUL-terminated
};

// Judges a printable character before it is placed: line is the working line as it would be
// with it (length characters, blanks behind the text) and pos its index. The filter may change
// line[pos] (to fold a letter's case, say); false drops the character without a sound.
using EditFilterFn = bool (*)(char* line, int length, int pos, void* data);

// What edit_line_until does besides edit_line's work.
struct EditLineOptions {
  const KeyCode* end_keys = nullptr;  // keys that end the edit, Enter and Esc included if named
  int end_key_count = 0;
  EditFilterFn filter = nullptr;  // null: every printable character is taken
  void* filter_data = nullptr;
  int start_pos = 0;  // cursor index to start at, 0 to max_length
  // Non-zero: each character of the text shows as this (a blank shows nothing); the text
  // itself never reaches the screen.
  char mask = 0;
  // The first printable key replaces the whole text; a cursor or editing key first keeps it.
  bool replace_on_type = false;
  // A character refused (by the filter, or with no room left) sounds the error beep, once for
  // a burst of keys such as a paste; false: ignored without a sound.
  bool beep_refused = false;
};

// How edit_line_until ended.
struct EditLineEnd {
  KeyCode key;           // the ending key as get_event gave it (KEY_MOUSE_LEFT for a click)
  int pos;               // the cursor index then
  bool replace_pending;  // replace_on_type was set and no key had yet acted on the text
};

// edit_line: edits the field at the cursor (max_length + 1 columns) until Enter or Esc, with
// pastes welcome while it waits; returns buf->text. The cursor stays where the ending key found
// it, in the normal shape; a field of 0 characters takes no text.
char* edit_line(EditBuffer* buf);
// edit_line_until: edit_line that starts at options->start_pos, passes typed characters
// through the filter and also ends on a named key (a key with a character byte is matched by
// that byte, one without by its scan byte, as the editor reads keys). A named key ends with the
// text kept as Enter keeps it, whatever the key; end (may be null) gets the key and the cursor
// index. Null options: edit_line.
char* edit_line_until(EditBuffer* buf, const EditLineOptions* options, EditLineEnd* end);

}  // namespace textui
