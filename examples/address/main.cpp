// An address-book entry in the C++ interface: a menu bar (File, Edit, Help), a form built in
// code, a confirmation on Esc and a message box with the values, under the Polish code page.
#include <textui/ui.h>
#include <textui/ui/terminal.h>

#include <cstdio>
#include <string>

using namespace textui::ui;

// [guide address-form]
Result<Form> address_form() {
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
  return b.build();
}
// [/guide]

// ask: the user's yes to the question (no when it cannot be asked).
bool ask(const char* question) {
  Result<bool> yes = confirm(question);
  return yes && *yes;
}

// The values as lines of a message box.
std::string summary(const Form& form) {
  char born[16] = "unknown", owes[32];
  if (const std::optional<Date> d = *form.date("born")) {
    std::snprintf(born, sizeof born, "%02u.%02u.%d", unsigned(d->day()), unsigned(d->month()),
                  int(d->year()));
  }
  std::snprintf(owes, sizeof owes, "%.2f", *form.decimal("owes"));
  return "Name: " + *form.text("name") + "\nBorn: " + born +
         "\nKind: " + *form.choice_text("kind") +
         "\nCard sent: " + (*form.logical("card") ? "yes" : "no") + "\nOwes: " + owes;
}

int main() {
  TerminalOptions options;
  options.code_page = 852;  // Central European: the Polish letters
  Terminal terminal(options);
  if (!terminal) return 1;
  Result<Form> form = address_form();
  if (!form) return std::fprintf(stderr, "address: %s\n", form.why().c_str()), 1;

  // [guide address-bar]
  auto edit = [&] {
    form->show();
    Result<Edited> edited =
        form->edit({.confirm_cancel = [] { return ask("Discard the changes? (y/n)"); }});
    form->hide();
    if (edited && *edited == Edited::accepted) message("Saved", summary(*form));
  };
  bool quit = false;
  Result<MenuBar> bar = MenuBar::create({
      {"&File",
       {{"&New", [&] { form = address_form(), edit(); }}, {"&Quit", [&] { quit = true; }}}},
      {"&Edit", {{"&Entry", edit}, {"&Show", [&] { message("Entry", summary(*form)); }}}},
      {"&Help",
       {{"&About", [] { message("About", "Address book\ntextui's C++ interface"); }},
        {"&Keys", [] { message("Keys", "Tab: next field\nF10: save, Esc: cancel"); }}}},
  });
  if (!bar) return std::fprintf(stderr, "address: %s\n", bar.why().c_str()), 1;
  while (!quit) {
    Result<std::optional<BarChoice>> choice = bar->run(Pulldown::closes);  // runs the action
    if (!choice) return std::fprintf(stderr, "address: %s\n", choice.why().c_str()), 1;
    if (!*choice) quit = ask("Leave the address book? (y/n)");  // Esc on the bar
  }
  // [/guide]
  return 0;  // the bar, the form and the terminal clean up after themselves
}
