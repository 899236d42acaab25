// formc: compiles form descriptions into form files, dumps form files as descriptions, and
// checks that a form file loads.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <textui/forms/loader.h>
#include <textui/platform/files.h>
#include <textui/platform/quote.h>

#include "formc.h"

namespace {

constexpr std::size_t FORMC_DESCRIPTION_MAX = std::size_t{1} << 20;  // bytes of a description

int usage() {
  std::fputs(
      "usage: formc compile IN.form -o OUT.CFO [--unchecked] [--codepage N]\n"
      "       formc dump IN.CFO [--codepage N]\n"
      "       formc check IN.CFO\n",
      stderr);
  return 2;
}

// The code page of the description's texts: --codepage N, wherever it stands (437 when left
// out; dump writes \xNN then).
int g_page = 0;

// Takes --codepage N out of the arguments; false (after a message) for a page not provided.
bool take_code_page(int* argc, char** argv) {
  int kept = 0;
  for (int i = 0; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--codepage") != 0 || i + 1 >= *argc) {
      argv[kept++] = argv[i];
      continue;
    }
    const char* n = argv[++i];
    g_page = n[std::strspn(n, "0123456789")] == '\0' && std::strlen(n) <= 5 ? std::atoi(n) : -1;
    if (!textui::code_page_provided(g_page)) {
      std::fprintf(stderr,
                   "formc: --codepage %s: not a code page formc knows (437, 850, 852, "
                   "857, 866, 737)\n",
                   n);
      return false;
    }
  }
  *argc = kept;
  return true;
}

std::string shown(const char* name) {
  return textui::quote_for_message(name, textui::QUOTE_NAME_MAX);
}

// Opens a file named on the command line: a regular file only (a FIFO would block, a device
// never end); null after saying why.
std::FILE* open_input(const char* name) {
  int error = 0;
  std::FILE* in = textui::file_open_regular(name, &error);
  if (in == nullptr)
    std::fprintf(stderr, "formc: %s: %s\n", shown(name).c_str(), textui::file_error_text(error));
  return in;
}

int compile_command(const char* in_name, const char* out_name, bool checked) {
  std::FILE* in = open_input(in_name);
  if (in == nullptr) return 1;
  std::string text;
  const bool read = textui::file_read_bounded(in, FORMC_DESCRIPTION_MAX, &text);
  const int why = errno;
  std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "formc: %s: %s\n", shown(in_name).c_str(),
                 why == EFBIG ? "a description is at most 1 MiB" : std::strerror(why));
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  const int page = g_page != 0 ? g_page : textui::CODE_PAGE_DEFAULT;
  if (!textui::formc::compile(text, in_name, &bytes, &error, checked, page)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!textui::formc::write_output(out_name, bytes, &error)) {
    std::fprintf(stderr, "formc: %s: cannot be written: %s\n", out_name, error.c_str());
    return 1;
  }
  return 0;
}

// compile IN -o OUT, with --unchecked anywhere after compile.
int compile_args(int argc, char** argv) {
  const char* in = nullptr;
  const char* out = nullptr;
  bool checked = true;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--unchecked") == 0) {
      checked = false;
    } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc && out == nullptr) {
      out = argv[++i];
    } else if (in == nullptr) {
      in = argv[i];
    } else {
      return usage();
    }
  }
  if (in == nullptr || out == nullptr) return usage();
  return compile_command(in, out, checked);
}

void print_refusal(const char* name, const textui::FormLoadError& err) {
  std::fprintf(stderr, "%s: refused", name);
  if (err.field > 0) std::fprintf(stderr, ", field %d", err.field);
  if (err.offset >= 0) std::fprintf(stderr, ", at byte offset %ld", err.offset);
  std::fprintf(stderr, ": %s\n", err.rule);
}

int read_command(const char* name, bool check) {
  std::FILE* in = open_input(name);
  if (in == nullptr) return 1;
  textui::FormLoadError err{};
  int status = 0;
  if (check) {
    textui::Form form;
    if (textui::form_load_stream(&form, in, &err) != 0) {
      print_refusal(name, err);
      status = 1;
    } else {
      std::printf("%s: loads, %d fields\n", name, form.field_count);
      textui::form_free(&form);
    }
  } else {
    std::string text;
    if (!textui::formc::dump(in, &text, &err, g_page)) {
      print_refusal(name, err);
      status = 1;
    } else {
      std::fputs(text.c_str(), stdout);
    }
  }
  std::fclose(in);
  // What was printed must have reached its place, or the run is no success.
  if (!textui::file_close_written(stdout)) {
    std::fprintf(stderr, "formc: standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!take_code_page(&argc, argv)) return 2;
  if (argc >= 2 && std::strcmp(argv[1], "compile") == 0) return compile_args(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return read_command(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return read_command(argv[2], true);
  return usage();
}
