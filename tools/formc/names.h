// The words of the form description: colours, field types, frames, flags, date orders and
// logical styles, shared by the compiler and the dumper so both speak the same language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textui::formc {

// colour_name: the PC colour name of 0-15 ("light-grey").
std::string_view colour_name(int colour);
// colour_by_name: 0-15 for a colour name or a number 0-15.
std::optional<int> colour_by_name(std::string_view word);
// integer_word: the whole word as a decimal or 0x-hexadecimal number with an optional sign.
std::optional<long long> integer_word(std::string_view word);

struct Word {
  std::string_view name;
  int value;
};
// Field types by name; the index of a name is no concern of callers.
inline constexpr Word TYPE_WORDS[] = {{"long", 1},    {"double", 2}, {"string", 3}, {"date", 4},
                                      {"logical", 5}, {"choice", 6}, {"text", 7}};
inline constexpr Word FRAME_WORDS[] = {{"single", 1}, {"double", 2}, {"blank", 3}};
inline constexpr Word FLAG_WORDS[] = {
    {"app_a", 0x01}, {"hidden", 0x02}, {"protected", 0x04}, {"app_b", 0x08}, {"app_c", 0x10}};
inline constexpr Word ORDER_WORDS[] = {{"dmy", 1}, {"mdy", 2}};
inline constexpr Word STYLE_WORDS[] = {{"true_false", 1}, {"yes_no", 2}, {"on_off", 3}};
inline constexpr Word DATE_CODE_WORDS[] = {
    {"YESTERDAY", 0xFFFD}, {"TODAY", 0xFFFE}, {"TOMORROW", 0xFFFF}};

// word_value: the value of a word in the table.
template <std::size_t N>
std::optional<int> word_value(const Word (&table)[N], std::string_view word) {
  for (const Word& w : table) {
    if (w.name == word) return w.value;
  }
  return std::nullopt;
}
// word_name: the word for a value, or empty.
template <std::size_t N>
std::string_view word_name(const Word (&table)[N], int value) {
  for (const Word& w : table) {
    if (w.value == value) return w.name;
  }
  return {};
}

// quote: the text as a quoted word, with \" \\ and \xNN for bytes outside printable ASCII;
// with a code page, a byte above 0x7F that reads back as itself is its UTF-8 character.
std::string quote(std::string_view text, int page = 0);
// attribute_text: "yellow on blue" (and " blink" for bit 7).
std::string attribute_text(std::uint8_t attr);

}  // namespace textui::formc
