// Names of the cases of a parameterised test taken from what each case prints (its PrintTo),
// so that `ctest -R` picks one by meaning: "CR goes to column 1" is CR_goes_to_column_1 and
// the key "KP-/" is KP_slash. Two cases of a suite printing alike stop the test binary at start.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace textui {

// case_name: the text as a test name: letters and digits kept, blanks and _ - , . ( ) : as one
// '_', an apostrophe inside a word dropped, a minus sign (a '-' after a blank) and other
// punctuation by their names.
inline std::string case_name(std::string_view text) {
  struct Named {
    char c;
    const char* name;
  };
  static constexpr Named kNamed[] = {
      {'/', "slash"},    {'\'', "quote"},  {'"', "dquote"},   {'\\', "backslash"},
      {'+', "plus"},     {'=', "equals"},  {'@', "at"},       {'#', "hash"},
      {'*', "star"},     {'&', "and"},     {'[', "lbracket"}, {']', "rbracket"},
      {'{', "lbrace"},   {'}', "rbrace"},  {'<', "lt"},       {'>', "gt"},
      {'^', "caret"},    {'~', "tilde"},   {'|', "bar"},      {'!', "bang"},
      {'?', "question"}, {'%', "percent"}, {'$', "dollar"},   {';', "semicolon"},
      {'`', "backquote"}};
  auto letter = [text](std::size_t i) {
    return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
  };
  std::string out;
  auto separate = [&out] {
    if (!out.empty() && out.back() != '_') out += '_';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) {
      out += ch;
      continue;
    }
    // An apostrophe inside a word ("driver's") is no separator.
    if (ch == '\'' && i > 0 && letter(i - 1) && letter(i + 1)) continue;
    separate();
    if (ch == '-' && i > 0 && text[i - 1] == ' ') {
      out += "minus_";
      continue;
    }
    if (c == ' ' || ch == '_' || ch == '-' || ch == ',' || ch == '.' || ch == '(' || ch == ')' ||
        ch == ':')
      continue;
    std::string word;
    for (const Named& n : kNamed) {
      if (n.c == ch) word = n.name;
    }
    if (word.empty()) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "x%02X", c);
      word = hex;
    }
    out += word + '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "empty" : out;
}

// CaseNamesFromPrint: the name generator for INSTANTIATE_TEST_SUITE_P.
struct CaseNamesFromPrint {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return case_name(::testing::PrintToString(info.param));
  }
};

}  // namespace textui
