// menudemo's Records pull-down, for the benchmarks of a highlight move.
#pragma once

#include <textui/menus.h>

namespace textui {

// init_records_menu: the six-item pull-down with menudemo's colours, not shown.
inline void init_records_menu(PopupMenu* menu) {
  static const char* const items[] = {"PPatient",     "SStaff",   "DDoctors", "USUppliers",
                                      "AAppointment", "IInvoice", nullptr};
  menu_init(menu, "Records", make_attr(14, 3), make_attr(1, 3), make_attr(15, 5), make_attr(15, 1),
            make_attr(7, 5), MENU_END_ESC, FRAME_DOUBLE, items, make_attr(12, 5));
}

}  // namespace textui
