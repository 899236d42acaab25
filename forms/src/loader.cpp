/*
 * Turns a form file into a Form with heap-allocated fields and releases them again. read_form
 * checks the header marks and the field count, then has read_field take each record and the text
 * behind it from one forward-only Reader. A refusal releases the fields read so far and puts its
 * place and reason in the optional FormLoadError. Raw mode skips the date placeholders, the type
 * check and the validation. Loading overwrites the Form without freeing anything, so one already
 * loaded must go through form_free first.
 */
#include <textui/forms/loader.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <textui/forms/convert.h>
#include <textui/forms/validate.h>
#include <textui/platform/files.h>
#include <textui/platform/quote.h>

#include "form_file.h"
#include "form_file_layout.h"
#include "forms_internal.h"

namespace textui {
namespace {

using form_file::get_f64;
using form_file::get_u16;
using form_file::get_u32;

// Reads the stream in order and knows where it is, so every refusal can name its offset.
struct Reader {
  std::FILE* in;
  long offset;
  bool read(void* out, std::size_t n) {
    // Counts bytes, not items, so after a short read offset stands where the data ran out. A
    // request for 0 bytes succeeds without touching the stream, which is how an empty counted text
    // passes.
    std::size_t got = n ? std::fread(out, 1, n, in) : 0;
    offset += static_cast<long>(got);
    return got == n;
  }
};

// Returns 1 in every case, so a caller can refuse and return in one statement. form_load passes a
// null err and loses only the explanation. vsnprintf cuts a message too long for rule, and
// open_error stays as it was.
__attribute__((format(printf, 4, 5))) std::int16_t refuse(FormLoadError* err, int field,
                                                          long offset, const char* fmt, ...) {
  if (err != nullptr) {
    err->field = static_cast<std::int16_t>(field);
    err->offset = offset;
    std::va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(err->rule, sizeof err->rule, fmt, ap);
    va_end(ap);
  }
  return 1;
}

void free_field(FormField* f) {
  if (f == nullptr) return;
  // Only the string case of read_field allocates as_text. The type is set before that allocation,
  // so a field refused in between has the null pointer calloc left.
  if (f->type == FT_STRING) std::free(f->value.as_text);
  std::free(f->choice_list);
  std::free(f->fixed_text);
  std::free(f->aux_text);
  std::free(f);
}

void release_fields(Form* form) {
  for (int i = 0; i < form->field_count && i < FORM_MAX_FIELDS; ++i) {
    free_field(form->fields[i]);
    form->fields[i] = nullptr;
  }
  form->field_count = 0;
}

// Reads a length byte and that many bytes into a new terminated buffer.
// Why a read of data failed: the end of the file, or no memory for it.
const char* cut_or_memory(const Reader& r) {
  return std::feof(r.in) ? "file ends inside" : "out of memory for";
}

bool read_counted_text(Reader& r, char** out) {
  std::uint8_t n;
  if (!r.read(&n, 1)) return false;
  char* text = static_cast<char*>(std::malloc(n + 1u));
  if (text == nullptr) return false;
  *out = text;  // owned by the field from here, released with it on failure
  text[n] = '\0';
  return r.read(text, n);
}

// A placeholder is a day relative to the time of loading: a limit stored as DATE_TODAY gets a new
// number on another day. Other day numbers pass through.
std::uint16_t resolve_date(std::uint16_t v, std::uint8_t order) {
  switch (v) {
    case DATE_YESTERDAY: return date_parse("YESTERDAY", order);
    case DATE_TODAY: return date_parse("TODAY", order);
    case DATE_TOMORROW: return date_parse("TOMORROW", order);
    default: return v;
  }
}

// Reads field number i; on refusal the partial field stays in form->fields for release.
std::int16_t read_field(Form* form, int i, Reader& r, bool raw, FormLoadError* err) {
  const long start = r.offset;
  auto* f = static_cast<FormField*>(std::calloc(1, sizeof(FormField)));
  if (f == nullptr) return refuse(err, i, start, "out of memory");
  // Linked in before the first read can fail, since release_fields finds fields only through this
  // array.
  form->fields[i - 1] = f;
  std::uint8_t rec[FIELD_RECORD_SIZE];
  if (!r.read(rec, sizeof rec)) return refuse(err, i, start, "file ends inside the field record");
  std::memcpy(f->name, rec + form_file::FIELD_NAME, FIELD_NAME_MAX + 1);
  f->name[FIELD_NAME_MAX] = '\0';
  f->type = rec[form_file::FIELD_TYPE];
  f->width = rec[form_file::FIELD_WIDTH];
  f->decimals = rec[form_file::FIELD_DECIMALS];
  f->format = rec[form_file::FIELD_FORMAT];
  f->column = rec[form_file::FIELD_COLUMN];
  f->row = rec[form_file::FIELD_ROW];
  f->has_min = rec[form_file::FIELD_HAS_MIN];
  f->has_max = rec[form_file::FIELD_HAS_MAX];
  f->has_initial = rec[form_file::FIELD_HAS_INITIAL];
  f->has_aux_text = rec[form_file::FIELD_HAS_AUX];
  f->colour = rec[form_file::FIELD_COLOUR];
  f->flags = rec[form_file::FIELD_FLAGS];
  const std::uint8_t* lower = rec + form_file::FIELD_LIMITS;
  // The upper limit directly follows the lower one at 20, so its place depends on the type: 24 for
  // a long, 28 for a double, 22 for a date.
  const std::uint8_t* upper = rec + form_file::field_upper_limit(f->type);
  const std::uint8_t* init = rec + form_file::FIELD_INITIAL;
  switch (f->type) {
    case FT_LONG:
      f->min.as_long = static_cast<std::int32_t>(get_u32(lower));
      f->max.as_long = static_cast<std::int32_t>(get_u32(upper));
      f->value.as_long = static_cast<std::int32_t>(get_u32(init));
      break;
    case FT_DOUBLE:
      f->min.as_double = get_f64(lower);
      f->max.as_double = get_f64(upper);
      f->value.as_double = get_f64(init);
      break;
    case FT_STRING: {
      char* text = static_cast<char*>(std::malloc(f->width + 1u));
      if (text == nullptr) return refuse(err, i, start, "out of memory");
      f->value.as_text = text;
      // Zeroed even without an initial text, because field_validate refuses a null as_text and
      // looks at up to width + 1 bytes.
      std::memset(text, 0, f->width + 1u);
      if (f->has_initial && !r.read(text, f->width)) {
        return refuse(err, i, r.offset, "file ends inside the initial text (%d bytes)", f->width);
      }
      text[f->width] = '\0';
      if (f->has_aux_text && !read_counted_text(r, &f->aux_text)) {
        return refuse(err, i, r.offset, "%s the auxiliary text", cut_or_memory(r));
      }
      break;
    }
    case FT_DATE:
      f->min.as_date = get_u16(lower);
      f->max.as_date = get_u16(upper);
      f->value.as_date = get_u16(init);
      // Raw reading keeps the placeholders, so form_write can store them again instead of the day
      // they stood for.
      if (!raw) {
        if (f->has_min) f->min.as_date = resolve_date(f->min.as_date, f->format);
        if (f->has_max) f->max.as_date = resolve_date(f->max.as_date, f->format);
        f->value.as_date = resolve_date(f->value.as_date, f->format);
      }
      break;
    case FT_LOGICAL: f->value.as_byte = init[0]; break;
    case FT_CHOICE:
      f->value.as_byte = init[0];
      // A choice value takes only byte 40, which leaves byte 41, part of the initial value in a
      // double field, for the count.
      f->choice_count = rec[form_file::FIELD_CHOICE_COUNT];
      if (!read_counted_text(r, &f->choice_list)) {
        return refuse(err, i, r.offset, "%s the choice list", cut_or_memory(r));
      }
      break;
    case FT_TEXT:
      if (!read_counted_text(r, &f->fixed_text)) {
        return refuse(err, i, r.offset, "%s the fixed text", cut_or_memory(r));
      }
      break;
    default: break;
  }
  // A raw caller can therefore get a field that form_load_stream refuses, such as one of type 9,
  // for which nothing past the record is read.
  if (raw) return 0;
  if (f->type < FT_LONG || f->type > FT_TEXT) {
    return refuse(err, i, start + form_file::FIELD_TYPE, "type %d is not a field type (1 to 7)",
                  f->type);
  }
  // Applies whether or not has_initial is set: a long field with lower limit 5 and a stored 0 is
  // refused. It has to follow the switch, which resolves the dates to be compared and sets the
  // choice_count that bounds a choice.
  if (!field_validate(&f->value, f)) {
    return refuse(err, i, start + form_file::FIELD_INITIAL,
                  "initial value not valid for the field (type %d, width %d%s%s)", f->type,
                  f->width, f->has_min ? ", lower limit" : "", f->has_max ? ", upper limit" : "");
  }
  return 0;
}

std::int16_t read_form(Form* form, std::FILE* in, bool raw, FormLoadError* err) {
  std::memset(form, 0, sizeof *form);
  form->state = FORM_NOT_LOADED;
  if (err != nullptr) *err = FormLoadError{0, -1, "", 0};
  if (in == nullptr) return refuse(err, 0, -1, "no file");
  Reader r{in, 0};
  std::uint8_t header[FORM_HEADER_SIZE];
  if (!r.read(header, sizeof header)) {
    return refuse(err, 0, r.offset, "file shorter than the %d-byte header", FORM_HEADER_SIZE);
  }
  for (const auto& mark : form_file::HEADER_MARKS) {
    if (header[mark.offset] != mark.byte) {
      return refuse(err, 0, mark.offset, "header byte %d is not '%c'", mark.offset, mark.byte);
    }
  }
  std::uint8_t rec[FORM_RECORD_SIZE];
  if (!r.read(rec, sizeof rec)) {
    return refuse(err, 0, r.offset, "file ends inside the form record");
  }
  const std::uint16_t count = get_u16(rec + form_file::FORM_FIELD_COUNT);
  if (count > FORM_MAX_FIELDS) {
    return refuse(err, 0, FORM_HEADER_SIZE + form_file::FORM_FIELD_COUNT,
                  "field count %u is over %d", count, FORM_MAX_FIELDS);
  }
  form->colour = rec[form_file::FORM_COLOUR];
  std::memcpy(form->title, rec + form_file::FORM_TITLE, FORM_TITLE_MAX + 1);
  form->title[FORM_TITLE_MAX] = '\0';
  form->height = rec[form_file::FORM_HEIGHT];
  form->width = rec[form_file::FORM_WIDTH];
  form->border_style = rec[form_file::FORM_BORDER];
  form->title_colour = rec[form_file::FORM_TITLE_COLOUR];
  form->on_change = nullptr;
  for (int i = 1; i <= count; ++i) {
    // Counted as it is built, so a refusal releases exactly what was allocated.
    form->field_count = static_cast<std::uint16_t>(i);
    if (read_field(form, i, r, raw, err) != 0) {
      release_fields(form);
      return 1;
    }
  }
  // Set only when every field is in; a refusal leaves FORM_NOT_LOADED. Bytes after the last field
  // stay unread and are no error.
  form->state = FORM_LOADED;
  return 0;
}

}  // namespace

std::int16_t form_load_stream(Form* form, std::FILE* in, FormLoadError* err) {
  return read_form(form, in, false, err);
}

std::int16_t form_read_raw(Form* form, std::FILE* in, FormLoadError* err) {
  return read_form(form, in, true, err);
}

std::int16_t form_load_explained(Form* form, const char* name, FormLoadError* err) {
  // Cleared here as well, since every result but opened returns before read_form would do it.
  std::memset(form, 0, sizeof *form);
  if (err != nullptr) *err = FormLoadError{0, -1, "", 0};
  char path[FORM_PATH_MAX + 1];
  std::FILE* in = nullptr;
  int error = 0;
  switch (form_file::open(name, path, &in, &error)) {
    case form_file::OpenResult::opened: break;
    case form_file::OpenResult::unusable:
      refuse(err, 0, -1, "form file %s: %s", quote_for_message(path).c_str(),
             file_error_text(error));
      if (err != nullptr) err->open_error = error;
      return 1;
    case form_file::OpenResult::too_long:
      return refuse(err, 0, -1, "path longer than %d characters", FORM_PATH_MAX);
    case form_file::OpenResult::not_found:
      return refuse(err, 0, -1, "form file %s not found", quote_for_message(path).c_str());
  }
  std::int16_t result = read_form(form, in, false, err);
  // The stream was opened for this call, so it is closed on success and refusal alike;
  // form_load_stream and form_read_raw leave theirs open.
  std::fclose(in);
  return result;
}

std::int16_t form_load(Form* form, const char* name) {
  return form_load_explained(form, name, nullptr);
}

void form_free(Form* form) {
  // Needs the state as it was, so it comes before the reset below. put_back_saved_cells has
  // released the cells by the time the pointer is cleared, and with field_count at 0 a second
  // form_free finds no fields to free.
  if (form->state == FORM_SHOWN) put_back_saved_cells(form);
  form->saved_cells = nullptr;
  release_fields(form);
  form->state = FORM_NOT_LOADED;
}

}  // namespace textui
