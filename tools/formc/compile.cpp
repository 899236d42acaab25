/*
 * Compiles a text form description into the bytes of a form file, one line at a time. Each line is
 * cut into tokens and handed to a statement handler: lines before the first field statement fill
 * the form's header, later ones fill the field opened last. Once all lines are read, the title is
 * checked against the width, the records are pointed at their texts and the form is written, then
 * on request loaded back as a check. A failing step stores its message with the current line
 * number and returns false, which the callers pass straight up.
 */
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include <textui/forms/convert.h>
#include <textui/forms/loader.h>
#include <textui/forms/records.h>
#include <textui/forms/writer.h>
#include <textui/platform/code_page.h>

#include "formc.h"
#include "names.h"

namespace textui::formc {
namespace {

// A field's record as the writer takes it; its texts point into the strings when written.
struct Field {
  // The zeros are the defaults of properties the description leaves out, and they also terminate
  // the name, which field_statement() copies in without its NUL.
  Field() { std::memset(&rec, 0, sizeof rec); }
  // Its text pointers are set in write() and not before: fields_ moves its elements as it grows,
  // which would leave earlier pointers stale.
  FormField rec;
  std::string initial_text;  // FT_STRING, when rec.has_initial
  std::string aux;           // FT_STRING, when rec.has_aux_text
  std::string list;          // FT_CHOICE
  // Tells an explicit "count 0" from no count at all; only in the second case does write() count
  // the list's entries.
  bool count_given = false;
  std::string fixed;  // FT_TEXT
  int line = 0;       // of its field statement
};

// Whether a token was quoted must be kept, because "12" in quotes is a text and is refused where a
// number is wanted.
struct Token {
  std::string text;
  bool quoted;
};

class Compiler {
 public:
  Compiler(const std::string& file, std::string* error, bool checked, int page)
      : file_(file), error_(error), checked_(checked), page_(page) {
    std::memset(&form_, 0, sizeof form_);
  }

  // Stops at the first error, with *out still untouched. If only the final load check fails, *out
  // has already been written, so the result decides whether it may be used.
  bool run(const std::string& text, std::vector<std::uint8_t>* out) {
    std::size_t pos = 0;
    // With <= a text ending in a newline yields one more, empty line, which has no tokens and does
    // nothing. For "a\nb" (size 3) pos goes 0, 2, 4 and the loop ends.
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      ++line_;
      std::vector<Token> tokens;
      if (!tokenize(text.substr(pos, end - pos), &tokens)) return false;
      if (!tokens.empty() && !statement(tokens)) return false;
      pos = end + 1;
    }
    // Checked after the last line because size may follow title. A width of 20 takes a title of up
    // to 16 characters; an empty title fits any width. The error is reported at the title's own
    // line.
    const std::size_t title = strnlen(form_.title, FORM_TITLE_MAX + 1);
    if (title != 0 && title + 4 > form_.width) {
      line_ = title_line_;
      return fail("title of %zu characters does not fit a frame %d wide (at most width - 4)", title,
                  form_.width);
    }
    write(out);
    return !checked_ || loads(*out);
  }

 private:
  // The loader's own checks on what was written: a form it would refuse is an error here, at
  // the line of the field it refuses.
  bool loads(const std::vector<std::uint8_t>& bytes) {
    // fmemopen takes a pointer to non-const memory, hence the copy of the const bytes.
    std::vector<std::uint8_t> copy = bytes;
    std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
    if (in == nullptr) return fail("the form cannot be checked: %s", std::strerror(errno));
    Form form;
    FormLoadError err{};
    const bool ok = form_load_stream(&form, in, &err) == 0;
    std::fclose(in);
    if (ok) {
      form_free(&form);
      return true;
    }
    if (err.field < 1 || static_cast<std::size_t>(err.field) > fields_.size()) {
      line_ = 1;
      return fail("the form would not load: %s", err.rule);
    }
    const Field& f = fields_[static_cast<std::size_t>(err.field - 1)];
    line_ = f.line;
    return fail("field %d \"%s\" would not load: %s", err.field, f.rec.name, err.rule);
  }

  // Returns false in every case so that bool methods can write "return fail(...)". The format is
  // argument 2 in the attribute because the hidden this is argument 1. Messages are cut to 299
  // characters.
  __attribute__((format(printf, 2, 3))) bool fail(const char* fmt, ...) {
    char msg[300];
    std::va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    *error_ = file_ + ":" + std::to_string(line_) + ": " + msg;
    return false;
  }

  // The UTF-8 character that starts at line[*i - 1], as its byte in the page; an error at its
  // column (counted in characters from 1) where it is malformed or the page lacks it.
  bool page_char(const std::string& line, std::size_t* i, std::string* s) {
    // The caller has already stepped past the lead byte, so the character starts one back.
    const std::size_t at = *i - 1;
    std::size_t next = at;
    const char32_t cp = utf8_next(line, &next);
    std::size_t column = 1;
    // Counts whole characters before this one, not bytes: in a line starting text "aé the é is at
    // byte 7 with seven characters before it, so its column is 8.
    for (std::size_t k = 0; k < at;) {
      utf8_next(line, &k);
      ++column;
    }
    const std::string where = file_ + ":" + std::to_string(line_) + ":" + std::to_string(column);
    std::uint8_t b = 0;
    // U+FFFD stands for malformed input unless the line really spells that character as EF BF BD;
    // a real one goes on to the page lookup like any other.
    if (cp == 0xFFFD && line.compare(at, 3, "\xEF\xBF\xBD") != 0) {
      *error_ = where + ": not UTF-8 (write a byte of the page as \\xNN)";
      return false;
    }
    if (!code_page_byte(page_, cp, &b)) {
      *error_ = where + ": \"" + line.substr(at, next - at) + "\" is not in code page " +
                std::to_string(page_);
      return false;
    }
    *s += static_cast<char>(b);
    *i = next;
    // By now *i is past the whole character, so the caller continues with the next one and not
    // with a continuation byte.
    return true;
  }

  // Splits a line into bare words and quoted texts; # starts a comment except inside quotes. A
  // quote also ends a bare word, so a"b" gives two tokens.
  bool tokenize(const std::string& line, std::vector<Token>* out) {
    // The file keeps names and texts NUL-terminated, so a NUL would cut them on reading.
    if (line.find('\0') != std::string::npos) return fail("a NUL byte: texts hold no NUL");
    std::size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      // Skipping the carriage return lets files with CR LF line ends compile the same.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        std::string s;
        ++i;
        // Left only through the closing quote or an error, so a text cannot run on into the next
        // line.
        for (;;) {
          if (i >= line.size()) return fail("text not closed by \"");
          char d = line[i++];
          if (d == '"') break;
          // Bytes from 0x80 up start a UTF-8 character and are converted to the page. A \xNN
          // escape skips that conversion and puts its byte in as it is.
          if (static_cast<unsigned char>(d) >= 0x80) {
            if (!page_char(line, &i, &s)) return false;
            continue;
          }
          if (d != '\\') {
            s += d;
            continue;
          }
          if (i >= line.size()) return fail("text not closed by \"");
          char e = line[i++];
          if (e == '"' || e == '\\') {
            s += e;
          } else if (e == 'x' && i + 2 <= line.size() &&
                     std::isxdigit(static_cast<unsigned char>(line[i])) &&
                     std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
            // Exactly two hex digits are taken: \x414 is the byte 0x41 followed by the character
            // 4.
            int v = static_cast<int>(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
            if (v == 0) return fail("\\x00: texts hold no NUL");
            s += static_cast<char>(v);
            i += 2;
          } else {
            return fail("unknown escape \\%c (use \\\" \\\\ or \\xNN)", e);
          }
        }
        out->push_back({s, true});
      } else {
        // The first character here is no blank, quote or #, so the word has at least one character
        // and the outer loop moves on.
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
               line[j] != '"' && line[j] != '#') {
          ++j;
        }
        out->push_back({line.substr(i, j - i), false});
        i = j;
      }
    }
    return true;
  }

  // Both bounds are inclusive. An empty result means the error is already stored, so callers only
  // have to return.
  std::optional<long long> integer(const Token& t, long long lo, long long hi, const char* what) {
    std::optional<long long> n = t.quoted ? std::nullopt : integer_word(t.text);
    if (!n) {
      fail("%s: \"%s\" is not a number", what, t.text.c_str());
      return std::nullopt;
    }
    const long long v = *n;
    if (v < lo || v > hi) {
      fail("%s: %lld is not in %lld to %lld", what, v, lo, hi);
      return std::nullopt;
    }
    return v;
  }

  // The range check makes the narrowing lossless.
  std::optional<std::uint8_t> byte(const Token& t, const char* what) {
    auto v = integer(t, 0, 255, what);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
  }

  // A word of the table or a number 0-255.
  template <std::size_t N>
  std::optional<std::uint8_t> word_or_byte(const Word (&table)[N], const Token& t,
                                           const char* what) {
    // A quoted word is not looked up; it falls through to byte(), which refuses it as not a
    // number.
    if (auto v = word_value(table, t.text); v && !t.quoted) return static_cast<std::uint8_t>(*v);
    return byte(t, what);
  }

  // "FG on BG [blink]", or one number 0-255.
  std::optional<std::uint8_t> colour(const std::vector<Token>& t) {
    // t[0] is the keyword, so two tokens mean a single value, which may set any of the eight
    // attribute bits.
    if (t.size() == 2) return byte(t[1], "colour");
    if ((t.size() == 4 || t.size() == 5) && t[2].text == "on") {
      auto fg = colour_by_name(t[1].text);
      auto bg = colour_by_name(t[3].text);
      // The comma drops fail()'s result on purpose: returning its false directly would convert to
      // an optional holding 0, which callers would take for a valid colour.
      if (!fg) return fail("unknown colour \"%s\"", t[1].text.c_str()), std::nullopt;
      // The background has only bits 4 to 6, since bit 7 is blink; a larger value would spill into
      // it.
      if (!bg || *bg > 7) {
        return fail("background \"%s\" is not one of the colours 0-7", t[3].text.c_str()),
               std::nullopt;
      }
      // Foreground 14 on background 1 gives 1 << 4 | 14 = 0x1E, and blink makes it 0x9E.
      int attr = *bg << 4 | *fg;
      if (t.size() == 5) {
        if (t[4].text != "blink")
          return fail("\"%s\": only blink may follow", t[4].text.c_str()), std::nullopt;
        attr |= 0x80;
      }
      return static_cast<std::uint8_t>(attr);
    }
    fail("%s: write FG on BG [blink], or a number", t[0].text.c_str());
    return std::nullopt;
  }

  // The length is counted after conversion, in bytes of the page, so an é counts once although it
  // takes two bytes in the description. *out changes only on success.
  bool text_arg(const std::vector<Token>& t, std::size_t max, std::string* out) {
    if (t.size() != 2 || !t[1].quoted) return fail("%s takes one quoted text", t[0].text.c_str());
    if (t[1].text.size() > max) {
      return fail("%s: %zu characters, at most %zu", t[0].text.c_str(), t[1].text.size(), max);
    }
    *out = t[1].text;
    return true;
  }

  // n leaves out the keyword itself.
  bool args(const std::vector<Token>& t, std::size_t n) {
    if (t.size() == n + 1) return true;
    return fail("%s takes %zu value%s", t[0].text.c_str(), n, n == 1 ? "" : "s");
  }

  // The first field statement ends the form's part for good: a later size line is taken as a field
  // property and refused, while colour then sets the field's colour.
  bool statement(const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    if (t[0].quoted) return fail("a line starts with a keyword, not a text");
    if (k == "field") return field_statement(t);
    if (fields_.empty()) return form_statement(t);
    return field_property(fields_.back(), t);
  }

  // A repeated statement overrides the earlier one.
  bool form_statement(const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    if (k == "size") {
      if (!args(t, 2)) return false;
      auto w = byte(t[1], "width"), h = byte(t[2], "height");
      if (!w || !h) return false;
      form_.width = *w;
      form_.height = *h;
    } else if (k == "colour" || k == "title_colour") {
      auto c = colour(t);
      if (!c) return false;
      (k == "colour" ? form_.colour : form_.title_colour) = *c;
    } else if (k == "frame") {
      if (!args(t, 1)) return false;
      auto f = word_or_byte(FRAME_WORDS, t[1], "frame");
      if (!f) return false;
      form_.border_style = *f;
    } else if (k == "title") {
      std::string title;
      if (!text_arg(t, FORM_TITLE_MAX, &title)) return false;
      // Cleared first so that a shorter second title leaves no tail of the first.
      std::memset(form_.title, 0, sizeof form_.title);
      std::memcpy(form_.title, title.data(), title.size());
      // Kept for run(), which checks the title when line_ has moved on.
      title_line_ = line_;
    } else {
      return fail(
          "unknown form statement \"%s\" (size, colour, title_colour, frame, title, "
          "field)",
          k.c_str());
    }
    return true;
  }

  bool field_statement(const std::vector<Token>& t) {
    if (t.size() != 3) return fail("field takes a name and a type: field NAME TYPE");
    if (t[1].text.size() > static_cast<std::size_t>(FIELD_NAME_MAX)) {
      return fail("field name \"%s\" is longer than %d characters", t[1].text.c_str(),
                  FIELD_NAME_MAX);
    }
    // write() stores into form_.fields by index with no check of its own, so the limit has to hold
    // here.
    if (fields_.size() == static_cast<std::size_t>(FORM_MAX_FIELDS)) {
      return fail("%zu fields, at most %d", fields_.size() + 1, FORM_MAX_FIELDS);
    }
    // A number without a word in the table is accepted as a type too; judging it is left to the
    // load check.
    auto type = word_or_byte(TYPE_WORDS, t[2], "type");
    if (!type) return false;
    Field f;
    std::memcpy(f.rec.name, t[1].text.data(), t[1].text.size());
    f.rec.type = *type;
    f.line = line_;
    fields_.push_back(f);
    return true;
  }

  // A limit or the initial value of a number or date field, into p.
  bool value(Field& f, const Token& t, FieldValue* p, const char* what) {
    // The field's type selects how the token is read and which member of *p is set.
    switch (f.rec.type) {
      case FT_LONG: {
        auto v = integer(t, INT32_MIN, INT32_MAX, what);
        if (!v) return false;
        p->as_long = static_cast<std::int32_t>(*v);
        return true;
      }
      case FT_DOUBLE: {
        char* end = nullptr;
        // The whole word must be consumed, so 1.5x is refused. The empty text needs its own test
        // because strtod then stops at the NUL as well.
        double d = std::strtod(t.text.c_str(), &end);
        if (t.quoted || t.text.empty() || *end != '\0') {
          return fail("%s: \"%s\" is not a number", what, t.text.c_str());
        }
        // A NaN's payload would not survive dump: keep only its sign.
        if (std::isnan(d)) d = std::copysign(std::numeric_limits<double>::quiet_NaN(), d);
        p->as_double = d;
        return true;
      }
      case FT_DATE: {
        // A date is tried as a code word, then as a written date, then as a day number.
        if (auto code = word_value(DATE_CODE_WORDS, t.text); code && !t.quoted) {
          p->as_date = static_cast<std::uint16_t>(*code);
          return true;
        }
        // The third character separates the two eight-character forms: 12.05.97 is a date,
        // 12345678 goes on as a number and fails the range.
        if (t.text.size() == 8 && !t.quoted &&
            !std::isdigit(static_cast<unsigned char>(t.text[2]))) {
          std::uint16_t day = date_parse(t.text.c_str(), DATE_DMY);
          if (day == 0) return fail("%s: \"%s\" is no date DD.MM.YY", what, t.text.c_str());
          p->as_date = day;
          return true;
        }
        // Day numbers end just below DATE_YESTERDAY so that none can be mistaken for that code.
        auto v = integer(t, 0, DATE_YESTERDAY - 1, what);
        if (!v) return false;
        p->as_date = static_cast<std::uint16_t>(*v);
        return true;
      }
      default: return fail("%s applies to long, double and date fields", what);
    }
  }

  bool field_property(Field& f, const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    const std::uint8_t type = f.rec.type;
    // These five take one byte each. The field's type is not consulted, so order is stored even
    // for a field that is no date.
    if (k == "width" || k == "decimals" || k == "format" || k == "order" || k == "style") {
      if (!args(t, 1)) return false;
      std::optional<std::uint8_t> v;
      if (k == "order") {
        v = word_or_byte(ORDER_WORDS, t[1], "order");
      } else if (k == "style") {
        v = word_or_byte(STYLE_WORDS, t[1], "style");
      } else {
        v = byte(t[1], k.c_str());
      }
      if (!v) return false;
      // format, order and style are names for the same byte, so the last one given wins.
      std::uint8_t& at = k == "width"      ? f.rec.width
                         : k == "decimals" ? f.rec.decimals
                                           : f.rec.format;
      // Catches a width reduced after the initial text: with a text of 8 characters, a later width
      // 5 fails. The initial branch checks the opposite order.
      if (&at == &f.rec.width && f.rec.has_initial && f.initial_text.size() > *v) {
        return fail("width %d is shorter than the initial text", *v);
      }
      at = *v;
    } else if (k == "at") {
      if (!args(t, 2)) return false;
      auto c = byte(t[1], "column"), r = byte(t[2], "row");
      if (!c || !r) return false;
      f.rec.column = *c;
      f.rec.row = *r;
    } else if (k == "colour") {
      auto c = colour(t);
      if (!c) return false;
      f.rec.colour = *c;
    } else if (k == "flags") {
      // Collected apart from the record, so a line replaces earlier flags instead of adding to
      // them, flags alone clears them, and an error leaves them unchanged.
      std::uint8_t flags = 0;
      for (std::size_t i = 1; i < t.size(); ++i) {
        auto v = word_or_byte(FLAG_WORDS, t[i], "flags");
        if (!v) return false;
        flags |= *v;
      }
      f.rec.flags = flags;
    } else if (k == "min" || k == "max") {
      if (!args(t, 1)) return false;
      const bool lower = k == "min";
      if (!value(f, t[1], lower ? &f.rec.min : &f.rec.max, k.c_str())) return false;
      (lower ? f.rec.has_min : f.rec.has_max) = 1;
    } else if (k == "initial") {
      if (!args(t, 1)) return false;
      if (type == FT_STRING) {
        if (!t[1].quoted) return fail("initial of a string field is a quoted text");
        // The width is 0 until given, so a non-empty text placed before it fails.
        if (t[1].text.size() > f.rec.width) {
          return fail(
              "initial text of %zu characters is wider than the width %d (give the "
              "width first)",
              t[1].text.size(), f.rec.width);
        }
        f.initial_text = t[1].text;
        // Set for an empty text too, which keeps initial "" distinct from no initial.
        f.rec.has_initial = 1;
      } else if (type == FT_LOGICAL || type == FT_CHOICE) {
        std::optional<std::uint8_t> v;
        if (type == FT_LOGICAL && (t[1].text == "true" || t[1].text == "false")) {
          v = t[1].text == "true" ? 1 : 0;
        } else {
          v = byte(t[1], "initial");
        }
        if (!v) return false;
        // has_initial stays 0 for this type; the value alone carries the setting.
        f.rec.value.as_byte = *v;
      } else if (!value(f, t[1], &f.rec.value, "initial")) {
        return false;
      }
    } else if (k == "aux" && type == FT_STRING) {
      if (!text_arg(t, FORM_TEXT_MAX, &f.aux)) return false;
      f.rec.has_aux_text = 1;
    } else if (k == "choices" && type == FT_CHOICE) {
      if (!text_arg(t, FORM_TEXT_MAX, &f.list)) return false;
    } else if (k == "count" && type == FT_CHOICE) {
      if (!args(t, 1)) return false;
      auto v = byte(t[1], "count");
      if (!v) return false;
      f.rec.choice_count = *v;
      // From here the given count stands even if the list has a different number of entries.
      f.count_given = true;
    } else if (k == "text" && type == FT_TEXT) {
      if (!text_arg(t, FORM_TEXT_MAX, &f.fixed)) return false;
    } else if (k == "aux" || k == "choices" || k == "count" || k == "text") {
      // Reached when a known keyword failed the type test of its own branch, which gives a clearer
      // message than an unknown statement.
      return fail("%s does not apply to a field of type %d", k.c_str(), type);
    } else {
      return fail("unknown field statement \"%s\"", k.c_str());
    }
    return true;
  }

  // fields_ no longer grows at this point, so pointers into its records and strings hold until
  // form_write is done.
  void write(std::vector<std::uint8_t>* out) {
    form_.field_count = static_cast<std::uint16_t>(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      Field& f = fields_[i];
      if (f.rec.type == FT_CHOICE && !f.count_given) {
        // One entry more than there are separators: "Yes|No|Maybe" has two bars and gives 3, an
        // empty list 0.
        int entries = f.list.empty() ? 0 : 1;
        for (char c : f.list) entries += c == '|';
        f.rec.choice_count = static_cast<std::uint8_t>(entries);
      }
      // Only for strings: in other types value holds the initial number, which a pointer would
      // overwrite.
      if (f.rec.type == FT_STRING) f.rec.value.as_text = f.initial_text.data();
      f.rec.aux_text = f.aux.data();
      f.rec.choice_list = f.list.data();
      f.rec.fixed_text = f.fixed.data();
      form_.fields[i] = &f.rec;
    }
    form_write(&form_, out);
  }

  std::string file_;
  // Owned by the caller and written only on failure.
  std::string* error_;
  bool checked_;
  int page_;  // the code page the description's UTF-8 texts are written in
  // Counted from 1; moved back to an earlier line when a late check reports an error there.
  int line_ = 0;
  int title_line_ = 0;
  Form form_;
  std::vector<Field> fields_;
};

}  // namespace

bool compile(const std::string& text, const std::string& file_name, std::vector<std::uint8_t>* out,
             std::string* error, bool checked, int page) {
  // A new Compiler for each call, since its line count, form and fields only accumulate.
  Compiler c(file_name, error, checked, page);
  return c.run(text, out);
}

}  // namespace textui::formc
