// formc: compiles form descriptions into form files, dumps form files as descriptions, and
// checks that a form file loads.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <textui/forms/loader.h>

#include "formc.h"

namespace {

int usage() {
  std::fputs(
      "usage: formc compile IN.form -o OUT.CFO [--unchecked]\n"
      "       formc dump IN.CFO\n"
      "       formc check IN.CFO\n",
      stderr);
  return 2;
}

int compile_command(const char* in_name, const char* out_name, bool checked) {
  std::ifstream in(in_name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "formc: %s: cannot be read\n", in_name);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!textui::formc::compile(text, in_name, &bytes, &error, checked)) {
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
  std::FILE* in = std::fopen(name, "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "formc: %s: cannot be opened\n", name);
    return 1;
  }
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
    if (!textui::formc::dump(in, &text, &err)) {
      print_refusal(name, err);
      status = 1;
    } else {
      std::fputs(text.c_str(), stdout);
    }
  }
  std::fclose(in);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "compile") == 0) return compile_args(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return read_command(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return read_command(argv[2], true);
  return usage();
}
