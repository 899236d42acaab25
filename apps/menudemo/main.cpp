// menudemo: a pull-down menu bar for a small practice-management application over the form
// "pulldown", which shows the menu and option chosen last; F1 gives help boxes. Esc on the
// bar ends it; the exit status is the result of taking the form off the screen.
#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/terminal/terminal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using namespace textui;

// Entries store their hot-key letter first.
const char* const kBarTitles[] = {"RRecords",    "FFinance", "LLoad/Store", "IInvoices",
                                  "SStatistics", "OLOGOUT",  nullptr};
const char* const kRecordsItems[] = {"PPatient",     "SStaff",   "DDoctors", "USUppliers",
                                     "AAppointment", "IInvoice", nullptr};
const char* const kFinanceItems[] = {"Credits", "Debits", "Insurances", "Unpaid", nullptr};
const char* const kDataLoadItems[] = {"Remote data load", "Send data to remote", nullptr};
const char* const kInvoicesItems[] = {"New", "Browse all", "Find", "Delete", "Print", nullptr};
const char* const kStatisticsItems[] = {"Patient", "Staff", "Invoices", "Appointments", nullptr};

inline constexpr std::uint8_t kMenuOptions =
    MENU_END_ESC | MENU_END_PGUP | MENU_END_FKEY | MENU_END_CTRL_C;
inline constexpr std::int16_t kDeleteItem = 4;
inline constexpr const char* kNoSubMenu = "No sub-menu available";
inline constexpr const char* kFormName = "pulldown";
inline constexpr std::int16_t kFormColumn = 1, kFormRow = 2;

void init_help_box(MessageBox* box, const char* title, std::uint8_t style) {
  msgbox_init(box, title, make_attr(1, 7), make_attr(9, 7), make_attr(1, 7), style);
  msgbox_printf(box, "Sorry, no help defined currently");
}

// Help of the Invoices pull-down: item is the highlighted item.
void item_help(std::int16_t item) {
  MessageBox box{};
  init_help_box(&box, "Help", FRAME_SINGLE);
  msgbox_printf(&box, "for option %d.", item);
  msgbox_show(&box, 25, 20);
  msgbox_free(&box);
}

// Help of the bar: title is the current title; its entry is shown as stored, letter included.
void title_help(std::int16_t title) {
  MessageBox box{};
  init_help_box(&box, "HELP", FRAME_DOUBLE);
  msgbox_printf(&box, "for option %s.", kBarTitles[title - 1]);
  msgbox_show(&box, 23, 20);
  msgbox_free(&box);
}

std::int16_t init_menu(PopupMenu* menu, const char* title, const char* const* items,
                       std::uint8_t hot_attr) {
  return menu_init(menu, title, make_attr(14, 3), make_attr(1, 3), make_attr(15, 5),
                   make_attr(15, 1), make_attr(7, 5), kMenuOptions, FRAME_DOUBLE, items, hot_attr);
}

// What kept the program from showing all it should, said once the terminal is given back.
struct Shortfall {
  bool form_missing = false;  // load refused: see load_error
  FormLoadError load_error{};
  bool form_cut = false;  // loaded but the screen is too small for it
  bool bar_cut = false;   // the screen is too narrow for the bar
  int form_w = 0, form_h = 0, screen_w = 0, screen_h = 0;
};

void report(const Shortfall& s) {
  if (s.form_missing && s.load_error.open_error != 0) {
    std::fprintf(stderr, "menudemo: the form \"%s\" cannot be opened: %s\n", kFormName,
                 s.load_error.rule);
  } else if (s.form_missing && s.load_error.offset < 0) {
    std::fprintf(stderr,
                 "menudemo: the form \"%s\" was not found along FORMS, the current directory and "
                 "PATH\n",
                 kFormName);
  } else if (s.form_missing) {
    std::fprintf(stderr, "menudemo: the form \"%s\" was refused", kFormName);
    if (s.load_error.field > 0) std::fprintf(stderr, ", field %d", s.load_error.field);
    std::fprintf(stderr, ", at byte offset %ld: %s\n", s.load_error.offset, s.load_error.rule);
  }
  if (!s.bar_cut && !s.form_cut) return;
  int bar_w = 0;
  for (const char* const* t = kBarTitles; *t != nullptr; ++t)
    bar_w += static_cast<int>(std::strlen(*t)) - 1;  // the stored hot-key letter is not shown
  const int need_w = std::max(s.bar_cut ? bar_w : 0, s.form_cut ? s.form_w : 0);
  const int need_h = std::max(1, s.form_cut ? s.form_h : 0);
  std::fprintf(stderr, "menudemo: the screen of %d x %d is smaller than %s need%s (%d x %d)\n",
               s.screen_w, s.screen_h,
               s.bar_cut && s.form_cut ? "the menu bar and the form"
               : s.bar_cut             ? "the menu bar"
                                       : "the form",
               s.bar_cut && s.form_cut ? "" : "s", need_w, need_h);
}

}  // namespace

int main() {
  if (!terminal_start()) return 1;

  PopupMenu records{}, finance{}, data_load{}, invoices{}, statistics{};
  MenuBar bar{};
  Form form{};
  PopupMenu* const menus[] = {&records, &finance, &data_load, &invoices, &statistics, nullptr};

  mouse_set_mode(MOUSE_ON);
  init_menu(&records, "Records", kRecordsItems, make_attr(12, 5));
  init_menu(&finance, "Finance", kFinanceItems, 0);
  init_menu(&data_load, "Data Load", kDataLoadItems, 0);
  init_menu(&invoices, "Invoices", kInvoicesItems, 0);
  init_menu(&statistics, "Statistics", kStatisticsItems, 0);
  menu_set_help(&invoices, item_help);
  menu_enable_item(&invoices, kDeleteItem, 0);
  bar_init(&bar, make_attr(15, 1), make_attr(14, 1), make_attr(14, 4), kBarTitles, make_attr(10, 1),
           menus);
  bar_set_help(&bar, title_help);  // after bar_init, which clears it

  Shortfall why;
  why.form_missing = form_load_explained(&form, kFormName, &why.load_error) != 0;
  std::int16_t menu_field = 0, option_field = 0, message_field = 0;
  form_find_field(&form, "menu", &menu_field);
  form_find_field(&form, "option", &option_field);
  form_find_field(&form, "message", &message_field);
  form_set_attr(&form, menu_field, FA_SET_B);
  form_set_attr(&form, option_field, FA_SET_B);
  form_set_attr(&form, message_field, FA_SET_C);
  why.form_cut = form_show(&form, kFormColumn, kFormRow) != 0 && !why.form_missing;
  why.form_w = kFormColumn - 1 + form.width;
  why.form_h = kFormRow - 1 + form.height;
  why.screen_w = screen_width();
  why.screen_h = screen_height();

  char message[32];
  std::int16_t menu_no = 0, option_no = 0;
  do {
    if (bar_run(&bar, &menu_no, &option_no) != 0) why.bar_cut = true;
    if (menu_no != 0) {
      FieldValue value{};
      value.as_long = menu_no;
      form_set_value(&form, menu_field, &value);
      value.as_long = option_no;
      form_set_value(&form, option_field, &value);
      std::strcpy(message, option_no != 0 ? "" : kNoSubMenu);
      value.as_text = message;
      form_set_value(&form, message_field, &value);
    }
  } while (menu_no != 0);

  bar_close(&bar);
  const std::int16_t status = form_hide(&form);
  // Nothing left held at exit: the field storage goes too.
  form_free(&form);
  terminal_stop();
  report(why);
  return status;
}
