// menudemo: a pull-down menu bar for a small practice-management application over the form
// "pulldown", which shows the menu and option chosen last; F1 gives help boxes. Esc on the
// bar ends it; the exit status is the result of taking the form off the screen.
#include <textui/console.h>
#include <textui/forms.h>
#include <textui/menus.h>
#include <textui/terminal/terminal.h>

#include <cstdint>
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

  form_load(&form, "pulldown");
  std::int16_t menu_field = 0, option_field = 0, message_field = 0;
  form_find_field(&form, "menu", &menu_field);
  form_find_field(&form, "option", &option_field);
  form_find_field(&form, "message", &message_field);
  form_set_attr(&form, menu_field, FA_SET_B);
  form_set_attr(&form, option_field, FA_SET_B);
  form_set_attr(&form, message_field, FA_SET_C);
  form_show(&form, 1, 2);

  char message[32];
  std::int16_t menu_no = 0, option_no = 0;
  do {
    bar_run(&bar, &menu_no, &option_no);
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
  return status;
}
