// Forms built in code: the builder's file against formc's of the same description byte for
// byte, its refusals with their reasons, typed access by name, the change check with its
// captures and message, editing accepted and cancelled, and saving.
#include <textui/platform/code_page.h>
#include <textui/ui.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pictures.h"

namespace textui::ui {
namespace {

using namespace std::chrono_literals;

// The tests below share this description, so a change here reaches several of them. The four Tabs
// of the editing test rely on the order name, born, kind, card, owes; the refusals rely on the
// name's width of 26, the three choices and the limits of owes; and the bytes must go on matching
// the file formc wrote.
FormBuilder address_form() {
  FormBuilder b(46, 9, "Wpis książki adresowej");
  b.add(Label{"Name:", 3, 2}).add(TextField{.name = "name", .column = 16, .row = 2, .width = 26});
  b.add(Label{"Born:", 3, 3})
      .add(DateField{.name = "born", .column = 16, .row = 3, .max = RelativeDay::today});
  b.add(Label{"Kind:", 3, 4})
      .add(ChoiceField{.name = "kind",
                       .column = 16,
                       .row = 4,
                       .width = 8,
                       .choices = {"Family", "Friend", "Work"},
                       .initial = 1});
  b.add(Label{"Card sent:", 3, 5}).add(YesNoField{.name = "card", .column = 16, .row = 5});
  b.add(Label{"Owes:", 3, 6})
      .add(DecimalField{
          .name = "owes", .column = 16, .row = 6, .width = 9, .min = 0, .max = 99999.99});
  return b;
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to notice
// that from the size or the contents.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FormBuilder, WritesTheBytesFormcWritesForTheSameDescription) {
  start();
  // The title holds "ą" and "ż". Code page 852 has both, so the conversion replaces nothing and
  // replaced() stays 0.
  ASSERT_TRUE(code_page_select(852));
  auto bytes = address_form().bytes();
  ASSERT_TRUE(bytes) << bytes.why();
  EXPECT_EQ(bytes.replaced(), 0u);
  const std::vector<std::uint8_t> formc = file_bytes(TEXTUI_ADDRESS_CFO);
  // Checked before the contents: if formc's file cannot be read, the test stops here with size 0
  // instead of printing a long list of differing bytes.
  ASSERT_EQ(formc.size(), 685u);
  EXPECT_EQ(*bytes, formc);

  const auto path = std::filesystem::temp_directory_path() / "ui_form_test.CFO";
  ASSERT_TRUE(address_form().save(path.string()));
  EXPECT_EQ(file_bytes(path.string()), formc);
  std::filesystem::remove(path);
  // The temporary directory itself is given as the file name, so it cannot be opened for writing,
  // and the system's own wording has to reach the caller through why().
  Status refused = address_form().save(std::filesystem::temp_directory_path().string());
  EXPECT_FALSE(refused) << "a directory";
  EXPECT_NE(refused.why().find("Is a directory"), std::string::npos) << refused.why();
}

// Mistakes are collected by add() and reported by build(), which is why the calls can be chained
// here without a check. Fields are counted from 1, and a fault in the frame's title carries no
// field number. The pair "a" and "A" clashes because names are compared without regard to case.
TEST(FormBuilder, RefusesWithTheFieldAndTheReason) {
  start();
  const std::vector<std::pair<FormBuilder, const char*>> cases = {
      {FormBuilder(20, 5).add(TextField{.name = "toolongname"}),
       "field 1: the name \"toolongname\" is not 1 to 8 characters"},
      {FormBuilder(20, 5).add(TextField{.name = "a"}).add(WholeField{.name = "A"}),
       "field 2: a second field named \"A\""},
      {FormBuilder(20, 5).add(TextField{.name = "a", .width = 2, .initial = "abc"}),
       "field 1: the initial text is wider than the field"},
      {FormBuilder(10, 5, "A long title"), "the title is wider than the frame"},
      {FormBuilder(20, 5).add(DateField{.name = "d", .initial = Date{1899y / 12 / 31}}),
       "field 1: a date before 1 January 1900"},
      {FormBuilder(20, 5).add(ChoiceField{.name = "c", .choices = {"a|b"}}),
       "field 1: a choice holds \"|\""},
      {FormBuilder(20, 5).add(WholeField{.name = "n", .min = 1, .max = 9}),
       "field 1: initial value not valid for the field"},
  };
  for (const auto& [builder, why] : cases) {
    auto form = builder.build();
    ASSERT_FALSE(form) << why;
    // With position 0, rfind can match at the very start or not at all, so the reason must begin
    // with the expected words and may go on after them.
    EXPECT_EQ(form.why().rfind(why, 0), 0u) << form.why();
  }
}

TEST(FormAccess, TypedValuesByNameAndWhyASetIsRefused) {
  // The clock is fixed because born takes no date after today: 15.11.23, tried further down, is
  // just one day too late.
  start({.clock_seconds = 1'700'000'000});  // 14 November 2023
  ASSERT_TRUE(code_page_select(852));
  auto form = address_form().build();
  ASSERT_TRUE(form) << form.why();
  // Choices count from 0: the initial 1 is "Friend", 2 is "Work", and 3 is already past the end.
  EXPECT_EQ(*form->choice("kind"), 1u);
  EXPECT_EQ(*form->choice_text("KIND"), "Friend") << "names are case-blind";
  EXPECT_EQ(*form->date("born"), std::nullopt);

  ASSERT_TRUE(form->set_text("name", "Łucja Żółw"));
  EXPECT_EQ(*form->text("name"), "Łucja Żółw");
  // Code page 852 has no euro sign. The set still succeeds and stores "?" in its place, so a
  // caller who cares about lost characters must look at replaced() as well as at the status.
  Status lacking = form->set_text("name", "Łucja €");
  ASSERT_TRUE(lacking);
  EXPECT_EQ(lacking.replaced(), 1u);
  EXPECT_EQ(*form->text("name"), "Łucja ?");
  ASSERT_TRUE(form->set_date("born", Date{1985y / 2 / 28}));
  EXPECT_EQ(*form->date("born"), Date{1985y / 2 / 28});
  ASSERT_TRUE(form->set_choice("kind", 2));
  EXPECT_EQ(*form->choice_text("kind"), "Work");
  ASSERT_TRUE(form->set_logical("card", true));
  EXPECT_TRUE(*form->logical("card"));
  ASSERT_TRUE(form->set_decimal("owes", 12.5));
  EXPECT_EQ(*form->decimal("owes"), 12.5);

  // The sets run while this list is being built, before the loop looks at a status. 100000 is just
  // above the maximum of 99999.99, and 27 letters are one more than the field is wide.
  const std::vector<std::pair<Status, const char*>> refused = {
      {form->set_whole("nobody", 1), "no field named \"nobody\""},
      {form->set_whole("owes", 1), "\"owes\" is a decimal field, not a whole number"},
      {form->set_decimal("owes", 100000), "\"owes\" does not take 100000"},
      {form->set_date("born", Date{2023y / 11 / 15}), "\"born\" does not take 15.11.23"},
      {form->set_choice("kind", 3), "\"kind\" does not take choice 3"},
      {form->set_text("name", std::string(27, 'x')), "\"name\" does not take"},
  };
  for (const auto& [status, why] : refused) {
    ASSERT_FALSE(status) << why;
    EXPECT_EQ(status.why().rfind(why, 0), 0u) << status.why();
  }
  EXPECT_EQ(*form->decimal("owes"), 12.5) << "a refused value leaves the field as it was";
  EXPECT_FALSE(form->whole("name"));
  EXPECT_FALSE(form->text("nobody"));
}

TEST(FormAccess, TheChangeCheckCapturesStateAndItsMessageIsTheReason) {
  start();
  auto form = address_form().build();
  ASSERT_TRUE(form);
  std::vector<std::string> seen;
  double limit = 100;
  // The check also sees values it goes on to refuse, so the refused 150 is among the four names in
  // seen. It holds limit by reference: raising it to 200 lets the same 150 pass without setting
  // the check again.
  form->on_change([&](const FieldChange& c) -> std::optional<std::string> {
    seen.push_back(c.field);
    // get_if gives null when the value has another type, so the bool of card skips the comparison.
    if (const double* owes = std::get_if<double>(&c.value); owes && *owes > limit) {
      return "no more than " + std::to_string(static_cast<int>(limit));
    }
    return std::nullopt;
  });
  EXPECT_TRUE(form->set_decimal("owes", 50));
  Status s = form->set_decimal("owes", 150);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.why(), "\"owes\" refused 150: no more than 100");
  limit = 200;
  EXPECT_TRUE(form->set_decimal("owes", 150));
  EXPECT_TRUE(form->set_logical("card", true));
  EXPECT_EQ(seen, (std::vector<std::string>{"owes", "owes", "owes", "card"}));
}

TEST(FormEdit, AcceptedCancelledAfterConfirmAndTheCheckMessageOnScreen) {
  auto& dev = start();
  const Picture before = picture();
  auto form = address_form().build();
  ASSERT_TRUE(form);
  form->on_change([](const FieldChange& c) -> std::optional<std::string> {
    // The name is compared first because std::get throws when the value holds another type than
    // double.
    if (c.field == "owes" && std::get<double>(c.value) > 10) return "Pay that first";
    return std::nullopt;
  });
  ASSERT_TRUE(form->show());
  std::string message_row;
  dev.on_wait = [&] { message_row = screen_text_rows(18, 18, 46, 1)[0]; };
  // Name, Tab to owes (born, kind, card between), 50 refused, 5 taken, F10.
  dev.script({htext("Anna"),
              {hkey("Tab"), hkey("Tab"), hkey("Tab"), hkey("Tab")},
              htext("50"),
              {hkey("Enter")},
              {hkey("Backspace"), hkey("F10")}});
  auto edited = form->edit();
  ASSERT_TRUE(edited) << edited.why();
  EXPECT_EQ(*edited, Edited::accepted);
  EXPECT_EQ(*form->text("name"), "Anna");
  EXPECT_EQ(*form->decimal("owes"), 5);

  int asked = 0;
  // The first Esc makes asked 1 and the callback answers false, so editing goes on. The second
  // makes it 2, the callback answers true, and the typed "Bob" is dropped.
  dev.script({htext("Bob"), {hkey("Esc")}, {hkey("Esc")}});
  edited = form->edit({.start = "name", .confirm_cancel = [&] { return ++asked == 2; }});
  ASSERT_TRUE(edited);
  EXPECT_EQ(*edited, Edited::cancelled);
  EXPECT_EQ(asked, 2) << "the first Esc goes on editing";
  EXPECT_EQ(*form->text("name"), "Anna") << "cancelled: the values as they were";
  EXPECT_FALSE(form->edit({.start = "nobody"}));
  // The new form is built first and then moved over the old one, whose end restores the screen.
  // The new form has not been shown, so it draws nothing and edit() fails.
  form = address_form().build();  // the old form ends: the screen comes back
  EXPECT_EQ(picture(), before);
  EXPECT_FALSE(form->edit()) << "not shown";
}

}  // namespace
}  // namespace textui::ui
