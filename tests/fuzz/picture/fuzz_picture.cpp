// Screen dumps are outside input: whatever textui-picture accepts it draws as an SVG that
// parses as XML, as text holding no byte below 0x20 but newline, and as ANSI whose only
// control bytes are newlines and the SGR sequences it writes itself.
#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture.h"

using namespace textui::picture;

namespace {

bool parses_as_xml(const std::string& doc) {
  XML_Parser p = XML_ParserCreate("UTF-8");
  const bool ok = XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  return ok;
}

bool plain(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return false;
  return true;
}

// Every ESC starts "ESC [ digits and semicolons m".
bool only_sgr(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c >= 0x20) continue;
    if (c != 0x1B || i + 1 >= text.size() || text[i + 1] != '[') return false;
    i += 2;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) ++i;
    if (i >= text.size() || text[i] != 'm') return false;
  }
  return true;
}

}  // namespace

// Byte 0 picks the screen asked for (0: the last); the rest is the dump.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string dump(reinterpret_cast<const char*>(data + 1), size - 1);
  std::FILE* in = ::fmemopen(dump.data(), dump.size(), "r");
  if (in == nullptr) return 0;
  Screen s;
  ReadError err;
  long screens = 0;
  const bool ok = read_dump(in, data[0] % 4, &s, &screens, &err);
  std::fclose(in);
  if (!ok) {
    if (err.line < 1 || err.message.empty()) std::abort();
    return 0;
  }
  if (data[0] % 4 > screens) return 0;
  if (!parses_as_xml(svg(s)) || !plain(text(s)) || !only_sgr(ansi(s))) std::abort();
  return 0;
}
