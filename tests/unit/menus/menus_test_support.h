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

#include "testing.h"

namespace textui {

struct Picture {
  std::vector<std::string> text;
  std::vector<std::string> attrs;
  bool operator==(const Picture&) const = default;
};

inline void PrintTo(const Picture& p, std::ostream* os) {
  *os << "\ntext:\n";
  for (const auto& row : p.text) *os << "  |" << row << "|\n";
  *os << "attributes:\n";
  for (const auto& row : p.attrs) *os << "  |" << row << "|\n";
}

// picture: the rectangle (absolute, 1-based; 0 = to the edge) as text and attribute rows.
inline Picture picture(int x = 1, int y = 1, int w = 0, int h = 0) {
  return Picture{screen_text_rows(x, y, w, h), screen_attr_rows(x, y, w, h)};
}

// rep: s repeated n times (for building expected rows).
inline std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A headless device that keeps a picture of the screen (or of the region set) at every wait.
class SnapshotDevice : public HeadlessDevice {
 public:
  using HeadlessDevice::HeadlessDevice;
  void wait() override {
    snapshots.push_back(picture(x_, y_, w_, h_));
    HeadlessDevice::wait();
  }
  void snap_region(int x, int y, int w, int h) {
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
  }
  std::vector<Picture> snapshots;

 private:
  int x_ = 1, y_ = 1, w_ = 0, h_ = 0;
};

// fill_pattern: every cell a different character and attribute, so a restore that misses a
// cell or shifts one shows.
inline void fill_pattern() {
  const int w = screen_width();
  std::vector<Cell> row(static_cast<std::size_t>(w));
  for (int y = 1; y <= screen_height(); ++y) {
    for (int x = 1; x <= w; ++x)
      row[static_cast<std::size_t>(x - 1)] =
          Cell{static_cast<std::uint8_t>('a' + (x + 3 * y) % 26),
               static_cast<std::uint8_t>(1 + (5 * x + 7 * y) % 0x7E)};
    screen_put_rect(1, y, w, y, row.data());
  }
}

// start: program state as at start, a snapshot device of cfg with a patterned screen.
inline SnapshotDevice& start(const HeadlessConfig& cfg = {}) {
  static std::unique_ptr<SnapshotDevice> current;
  testing_reset_program_state(cfg);
  auto next = std::make_unique<SnapshotDevice>(cfg);
  platform_install(next.get());
  current = std::move(next);
  fill_pattern();
  return *current;
}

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
