// Support for the menus tests: a headless device that takes a picture of the screen each
// time the program waits for input, screen pictures that print both sides on a mismatch, a
// patterned screen, and the demonstration program's menus and bar.
#pragma once

#include <gtest/gtest.h>
#include <textui/console.h>
#include <textui/menus.h>
#include <textui/platform/platform.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pictures.h"
#include "testing.h"

namespace textui {

// A popup menu that is hidden when it goes out of scope, so a test holds no saved cells.
struct ScopedMenu : PopupMenu {
  ~ScopedMenu() {
    if (x != 0 || y != 0) menu_hide(this);
  }
};

// The demonstration program's colours, menus and bar (its help callbacks excepted).
inline const std::uint8_t kMenuTitle = make_attr(14, 3);
inline const std::uint8_t kMenuFrame = make_attr(1, 3);
inline const std::uint8_t kMenuItem = make_attr(15, 5);
inline const std::uint8_t kMenuCurrent = make_attr(15, 1);
inline const std::uint8_t kMenuDisabled = make_attr(7, 5);
inline const std::uint8_t kMenuHot = make_attr(12, 5);
inline const std::uint8_t kBarAttr = make_attr(15, 1);
inline const std::uint8_t kBarTitle = make_attr(14, 1);
inline const std::uint8_t kBarSelected = make_attr(14, 4);
inline const std::uint8_t kBarHot = make_attr(10, 1);
inline const std::uint8_t kHelpTitle = make_attr(1, 7);
inline const std::uint8_t kHelpFrame = make_attr(9, 7);
inline const std::uint8_t kHelpText = make_attr(1, 7);
inline constexpr std::uint8_t kDemoOptions = 0x63;

inline const char* const kBarTitles[] = {"RRecords",    "FFinance", "LLoad/Store", "IInvoices",
                                         "SStatistics", "OLOGOUT",  nullptr};
inline const char* const kRecordsItems[] = {"PPatient",     "SStaff",   "DDoctors", "USUppliers",
                                            "AAppointment", "IInvoice", nullptr};
inline const char* const kFinanceItems[] = {"Credits", "Debits", "Insurances", "Unpaid", nullptr};
inline const char* const kDataLoadItems[] = {"Remote data load", "Send data to remote", nullptr};
inline const char* const kInvoicesItems[] = {"New",    "Browse all", "Find",
                                             "Delete", "Print",      nullptr};
inline const char* const kStatisticsItems[] = {"Patient", "Staff", "Invoices", "Appointments",
                                               nullptr};

struct DemoBar {
  PopupMenu records{}, finance{}, data_load{}, invoices{}, statistics{};
  PopupMenu* menus[6] = {&records, &finance, &data_load, &invoices, &statistics, nullptr};
  MenuBar bar{};

  DemoBar() {
    init(&records, "Records", kRecordsItems, kMenuHot);
    init(&finance, "Finance", kFinanceItems, 0);
    init(&data_load, "Data Load", kDataLoadItems, 0);
    init(&invoices, "Invoices", kInvoicesItems, 0);
    init(&statistics, "Statistics", kStatisticsItems, 0);
    menu_enable_item(&invoices, 4, 0);
    bar_init(&bar, kBarAttr, kBarTitle, kBarSelected, kBarTitles, kBarHot, menus);
  }
  ~DemoBar() {
    if (bar.ready) bar_close(&bar);
    for (PopupMenu* m : menus) {
      if (m && (m->x != 0 || m->y != 0)) menu_hide(m);
    }
  }
  DemoBar(const DemoBar&) = delete;
  DemoBar& operator=(const DemoBar&) = delete;

  static std::int16_t init(PopupMenu* m, const char* title, const char* const* items,
                           std::uint8_t hot) {
    return menu_init(m, title, kMenuTitle, kMenuFrame, kMenuItem, kMenuCurrent, kMenuDisabled,
                     kDemoOptions, FRAME_DOUBLE, items, hot);
  }
};

}  // namespace textui
