// Outside input quoted for messages.
#include <textui/platform/code_page.h>
#include <textui/platform/quote.h>

#include <cstdio>

namespace textui {

namespace {

void escape_bytes(std::string_view bytes, std::string* out) {
  for (const char c : bytes) {
    char hex[5];
    // Without the inner cast a negative char would be sign-extended and print eight digits. Five
    // bytes hold \x, two digits and the terminator.
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    *out += hex;
  }
}

// A character as it is shown, or escaped where a terminal would act on it.
void shown_character(std::string_view ch, char32_t cp, std::string* out) {
  // A real U+FFFD arrives as exactly these three bytes; any other bytes that decode to it are
  // malformed and are shown in hex.
  const bool malformed = cp == 0xFFFD && ch != "\xEF\xBF\xBD";
  if (malformed || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
    escape_bytes(ch, out);
  } else if (cp == '"' || cp == '\\') {
    *out += '\\';
    *out += static_cast<char>(cp);
  } else {
    *out += ch;
  }
}

}  // namespace

std::string quote_for_message(std::string_view value, std::size_t max) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < value.size()) {
    const std::size_t start = i;
    const char32_t cp = utf8_next(value, &i);
    // max counts bytes of the input, not of the output, and a character that would cross it is
    // left out whole: "héllo" with max 2 gives "h"... (6 bytes).
    if (i > max) {
      i = start;
      break;
    }
    shown_character(value.substr(start, i - start), cp, &out);
  }
  out += '"';
  if (i < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
  return out;
}

}  // namespace textui
