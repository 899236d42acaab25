/*
 * Writes a form file back as a description in the syntax that compile reads. The form is read into
 * memory, its header is written first, then each field in order as a field line with indented
 * properties. Many properties that are zero are left out, because compile starts every record
 * zeroed and so restores them. Values are formatted to read back unchanged, with numbers standing
 * in where a table has no word.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <textui/forms/convert.h>
#include <textui/forms/records.h>

#include "formc.h"
#include "names.h"

namespace textui::formc {
namespace {

void line(std::string* out, const std::string& s) { *out += s + "\n"; }

// The shortest text that reads back as the same double.
std::string number(double d) {
  // 0.1 is settled at 15 digits, while 0.1 + 0.2 needs all 17 and gives 0.30000000000000004.
  char buf[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    double back = std::strtod(buf, nullptr);
    // Comparing bytes and not values keeps -0.0 apart from 0.0 and lets a NaN match itself.
    if (std::memcmp(&back, &d, sizeof d) == 0) break;
  }
  return buf;
}

// A value without a word is written as a decimal number, which compile accepts in the same place.
template <std::size_t N>
std::string word_or_number(const Word (&table)[N], int value) {
  std::string_view w = word_name(table, value);
  return w.empty() ? std::to_string(value) : std::string(w);
}

// Gives a code word, a plain 0, or the day number followed by its date as a comment; compile reads
// only the number and drops everything from the # on.
std::string date_value(std::uint16_t v) {
  std::string_view code = word_name(DATE_CODE_WORDS, v);
  if (!code.empty()) return std::string(code);
  std::string s = std::to_string(v);
  if (v == 0) return s;
  // The comment reads back as the same day: two-digit years are 1901 to 1999 and 00 is 2000,
  // so 1900 and the years after 2000 are written in full.
  std::string date = date_format(v, DATE_DMY);
  if (date_parse(date.c_str(), DATE_DMY) != v) {
    // The year starts at offset 6 of DD.MM.YY. A day in 2005 formats as 01.02.05, which reads back
    // as 1905, so it is written as 01.02.2005.
    const int yy = std::atoi(date.c_str() + 6);
    date = date.substr(0, 6) + std::to_string(yy == 0 ? 1900 : 2000 + yy);
  }
  return s + "  # " + date;
}

// Call it only for long, double and date fields: any other type would be read as a date.
std::string limit(const FormField& f, const FieldValue& v) {
  switch (f.type) {
    case FT_LONG: return std::to_string(v.as_long);
    case FT_DOUBLE: return number(v.as_double);
    default: return date_value(v.as_date);
  }
}

// A name as a bare word where it reads back as one, else quoted.
std::string name_word(const char* name, int page) {
  // An empty name has to be quoted, or the field line would lack a token.
  bool bare = name[0] != '\0';
  for (const char* p = name; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    // Blanks, quotes and # would end the word when read back. A backslash may stay, since escapes
    // count only inside quotes.
    bare = bare && c > 0x20 && c < 0x7F && c != '"' && c != '#';
  }
  return bare ? std::string(name) : quote(name, page);
}

void field(std::string* out, const FormField& f, int page) {
  *out += "\n";
  std::string_view type = word_name(TYPE_WORDS, f.type);
  line(out, "field " + name_word(f.name, page) + " " +
                (type.empty() ? std::to_string(f.type) : std::string(type)));
  // Must come before initial, because compile measures a string's initial text against the width
  // known so far.
  line(out, "  width " + std::to_string(f.width));
  if (f.decimals) line(out, "  decimals " + std::to_string(f.decimals));
  if (f.format) {
    // One byte serves all three keywords; the type picks the one with readable words.
    if (f.type == FT_DATE) {
      line(out, "  order " + word_or_number(ORDER_WORDS, f.format));
    } else if (f.type == FT_LOGICAL) {
      line(out, "  style " + word_or_number(STYLE_WORDS, f.format));
    } else {
      line(out, "  format " + std::to_string(f.format));
    }
  }
  line(out, "  at " + std::to_string(f.column) + " " + std::to_string(f.row));
  if (f.colour) line(out, "  colour " + attribute_text(f.colour));
  if (f.flags) {
    std::string s = "  flags";
    // Bits are removed as they are named, so what remains has no word. If words existed for 1 and
    // 2 only, 0x83 would give both words and then 0x80.
    int rest = f.flags;
    for (const Word& w : FLAG_WORDS) {
      if (rest & w.value) s += " " + std::string(w.name), rest &= ~w.value;
    }
    if (rest) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X", rest);
      s += hex;
    }
    line(out, s);
  }
  // The has_min and has_max of other types are ignored, as limit() has no reading for them.
  const bool limits = f.type == FT_LONG || f.type == FT_DOUBLE || f.type == FT_DATE;
  if (limits && f.has_min) line(out, "  min " + limit(f, f.min));
  if (limits && f.has_max) line(out, "  max " + limit(f, f.max));
  switch (f.type) {
    case FT_LONG:
      if (f.value.as_long) line(out, "  initial " + std::to_string(f.value.as_long));
      break;
    case FT_DOUBLE: {
      // Testing the bits keeps an initial of -0.0, which a comparison with zero would drop.
      std::uint64_t bits;
      std::memcpy(&bits, &f.value.as_double, sizeof bits);
      if (bits) line(out, "  initial " + number(f.value.as_double));
      break;
    }
    case FT_DATE:
      if (f.value.as_date) line(out, "  initial " + date_value(f.value.as_date));
      break;
    case FT_STRING:
      // Depends on the flag and not on the text, so an empty initial text is still written.
      if (f.has_initial) line(out, "  initial " + quote(f.value.as_text, page));
      if (f.has_aux_text) line(out, "  aux " + quote(f.aux_text ? f.aux_text : "", page));
      break;
    case FT_LOGICAL:
      if (f.value.as_byte) line(out, "  initial " + std::to_string(f.value.as_byte));
      break;
    case FT_CHOICE: {
      if (f.value.as_byte) line(out, "  initial " + std::to_string(f.value.as_byte));
      const std::string list = f.choice_list ? f.choice_list : "";
      if (!list.empty()) line(out, "  choices " + quote(list, page));
      // Shown even where the list has as many entries: validation reads the count alone.
      line(out, "  count " + std::to_string(f.choice_count));
      break;
    }
    case FT_TEXT: line(out, "  text " + quote(f.fixed_text ? f.fixed_text : "", page)); break;
    default: break;
  }
}

}  // namespace

// Appends to *out, and leaves it alone if the form cannot be read.
bool dump(std::FILE* in, std::string* out, FormLoadError* error, int page) {
  Form form;
  if (form_read_raw(&form, in, error) != 0) return false;
  line(out, "# form file, " + std::to_string(form.field_count) + " fields");
  line(out, "size " + std::to_string(form.width) + " " + std::to_string(form.height));
  line(out, "colour " + attribute_text(form.colour));
  line(out, "frame " + word_or_number(FRAME_WORDS, form.border_style));
  if (form.title[0]) line(out, "title " + quote(form.title, page));
  line(out, "title_colour " + attribute_text(form.title_colour));
  for (int i = 0; i < form.field_count; ++i) field(out, *form.fields[i], page);
  // Released only now, as field() reads names and texts out of the form.
  form_free(&form);
  return true;
}

}  // namespace textui::formc
