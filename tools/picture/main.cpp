// textui-picture: draws a screen dump of a headless run (text rows and attribute rows) as an
// SVG picture, as plain text, or in colour for a terminal (ANSI).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <textui/platform/files.h>
#include <textui/platform/quote.h>

#include "picture.h"

namespace {

// Status 2 marks a wrong command line; failures while reading or drawing give 1.
int usage() {
  std::fputs(
      "usage: textui-picture svg|text|ansi [--frame N] [DUMP]\n"
      "  draws a screen of a headless run's dump (standard input when DUMP is absent or -):\n"
      "  the last one, or the Nth (from 1)\n",
      stderr);
  return 2;
}

// The picture on standard output; 1 after saying why when any of it was lost.
int write_out(const std::string& out) {
  const bool wrote = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  // Closing may change errno, so the reason for a short write is kept first.
  const int why = errno;
  // The close stands first in the condition so that it runs even after a failed write; buffered
  // output can still fail there.
  if (textui::file_close_written(stdout) && wrote) return 0;
  std::fprintf(stderr, "textui-picture: standard output: %s\n", std::strerror(wrote ? errno : why));
  return 1;
}

// Reads one screen and writes it in the given mode; the result is the exit status. Frame 0 stands
// for the last screen, and a null file or "-" for standard input.
int draw(const std::string& mode, long frame, const char* file) {
  const bool from_stdin = file == nullptr || std::strcmp(file, "-") == 0;
  const std::string shown =
      from_stdin ? "standard input" : textui::quote_for_message(file, textui::QUOTE_NAME_MAX);
  std::FILE* in = from_stdin ? stdin : std::fopen(file, "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "textui-picture: %s: %s\n", shown.c_str(), std::strerror(errno));
    return 1;
  }
  textui::picture::Screen s;
  textui::picture::ReadError err;
  long screens = 0;
  const bool read = textui::picture::read_dump(in, frame, &s, &screens, &err);
  // Only a stream opened here is closed here.
  if (!from_stdin) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "textui-picture: %s: line %ld: %s\n", shown.c_str(), err.line,
                 err.message.c_str());
    return 1;
  }
  // read_dump also succeeds when the dump ends before the screen asked for; s then holds no screen
  // and must not be drawn. Frame 0 never gets here, since the count is not negative.
  if (frame > screens) {
    std::fprintf(stderr, "textui-picture: the dump holds %ld screens, not %ld\n", screens, frame);
    return 1;
  }
  // main has let through only the three modes, so what is neither svg nor text is ansi.
  return write_out(mode == "svg"    ? textui::picture::svg(s)
                   : mode == "text" ? textui::picture::text(s)
                                    : textui::picture::ansi(s));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  if (mode != "svg" && mode != "text" && mode != "ansi") return usage();
  long frame = 0;
  const char* file = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      frame = std::strtol(argv[++i], &end, 10);
      // Trailing characters, overflow and numbers below 1 are refused, which leaves 0 free to mean
      // that no frame was given.
      if (*end != '\0' || frame < 1 || errno != 0) return usage();
    } else if (file == nullptr) {
      // The first other argument names the dump, before or after --frame; a second one is an
      // error.
      file = argv[i];
    } else {
      return usage();
    }
  }
  return draw(mode, frame, file);
}
