// Outside input quoted for a message: a name, a setting or a token that a user, a file or
// the environment gave, shown so that it cannot act on the terminal or cut the message.
// Control bytes (a NUL included), DEL, C1 controls and bytes of malformed UTF-8 are written as
// \xNN (C1 as the bytes of their UTF-8 form), a quote and a backslash with a backslash before
// them; printable UTF-8 stays as it is. A value over the limit is cut at a character and
// marked: "AAAA"... (100000 bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textui {

inline constexpr std::size_t QUOTE_SHOWN_MAX = 40;  // bytes of a value a message shows
inline constexpr std::size_t QUOTE_NAME_MAX = 255;  // bytes of a file name a message shows

// quote_for_message: the value in double quotes, escaped, cut after max bytes with the mark.
std::string quote_for_message(std::string_view value, std::size_t max = QUOTE_SHOWN_MAX);

}  // namespace textui
