// Support for the forms tests: form files laid out byte by byte (independently of formc),
// scratch directories, fixtures, and screen pictures that print both sides on a mismatch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <textui/forms.h>
#include <textui/platform/headless.h>

#include "pictures.h"
#include "testing.h"

namespace textui {

using Bytes = std::vector<std::uint8_t>;

inline void put_le(std::uint8_t* p, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// resize + memcpy: g++ 12 at -O2 and -O3 warns falsely (array-bounds) on vector::insert.
inline void append_bytes(Bytes& b, const void* p, std::size_t n) {
  const std::size_t at = b.size();
  b.resize(at + n);
  if (n != 0) std::memcpy(b.data() + at, p, n);
}
inline std::uint64_t double_bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// One field record (48 bytes) and the data that follows it.
struct FieldRec {
  std::uint8_t rec[48] = {};
  Bytes data;
  FieldRec(const char* name, std::uint8_t type, std::uint8_t width) {
    std::strncpy(reinterpret_cast<char*>(rec), name, 8);
    rec[9] = type;
    rec[10] = width;
    rec[13] = rec[14] = 1;
    rec[36] = 0x1E;
  }
  FieldRec& at(std::uint8_t col, std::uint8_t row) {
    rec[13] = col;
    rec[14] = row;
    return *this;
  }
  FieldRec& set(int offset, std::uint64_t v, int n) {
    put_le(rec + offset, v, n);
    return *this;
  }
  FieldRec& text(const std::string& s) {  // a length byte and the text
    const std::uint8_t n = static_cast<std::uint8_t>(s.size());
    append_bytes(data, &n, 1);
    return raw(s);
  }
  FieldRec& raw(const std::string& s) {
    append_bytes(data, s.data(), s.size());
    return *this;
  }
};

inline FieldRec long_field(const char* name, std::uint8_t width, std::int32_t initial) {
  return FieldRec(name, FT_LONG, width).set(40, static_cast<std::uint32_t>(initial), 4);
}
inline FieldRec text_field(const std::string& text, std::uint8_t width) {
  return FieldRec("", FT_TEXT, width).text(text);
}
inline FieldRec string_field(const char* name, std::uint8_t width) {
  return FieldRec(name, FT_STRING, width);
}
inline FieldRec choice_field(const char* name, std::uint8_t width, std::uint8_t value,
                             std::uint8_t count, const std::string& list) {
  return FieldRec(name, FT_CHOICE, width).set(40, value, 1).set(41, count, 1).text(list);
}

// A whole form file: header, form record, fields. Unchecked header bytes hold filler.
struct FormFile {
  std::uint8_t width = 40, height = 10, colour = 0x30, border = 1, title_colour = 0x3F;
  std::string title;
  std::vector<FieldRec> fields;
  int count = -1;  // announced field count; -1: the number of fields
  Bytes bytes() const {
    Bytes b(59, 0xA5);
    b[0] = 'T';
    b[22] = '3';
    b[24] = '1';
    b[41] = 'K';
    std::uint8_t rec[92] = {};
    put_le(rec, count >= 0 ? static_cast<std::uint64_t>(count) : fields.size(), 2);
    rec[2] = colour;
    std::memcpy(rec + 4, title.data(), std::min<std::size_t>(title.size(), 77));
    rec[83] = height;
    rec[84] = width;
    rec[85] = border;
    rec[86] = title_colour;
    append_bytes(b, rec, 92);
    for (const FieldRec& f : fields) {
      append_bytes(b, f.rec, 48);
      append_bytes(b, f.data.data(), f.data.size());
    }
    return b;
  }
};

inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch directory, removed with everything in it at the end of the test.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "forms_test.XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

// load_bytes: loads the bytes through a file, as form_load_stream reads any stream.
inline std::int16_t load_bytes(Form* form, const Bytes& bytes, FormLoadError* err = nullptr) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  std::int16_t r = form_load_stream(form, f, err);
  std::fclose(f);
  return r;
}

// fixture: a file of tests/data/forms.
inline std::filesystem::path fixture(const char* name) {
  const char* root = std::getenv("TEXTUI_TEST_DATA");
  return std::filesystem::path(root ? root : "tests/data") / "forms" / name;
}

}  // namespace textui
