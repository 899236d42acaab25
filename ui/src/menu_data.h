// Internals of the C++ interface's menus: a popup menu's record with the texts and items it
// points to, at a fixed address so that a bar can point to it.
#pragma once

#include <string>
#include <vector>

#include <textui/menus/popup_menu.h>
#include <textui/ui/menu.h>

namespace textui::ui {

struct Menu::Data {
  PopupMenu record{};
  std::string title;
  std::vector<std::string> entries;
  std::vector<const char*> pointers;
  std::vector<Item> items;

  Data() = default;
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  ~Data();
  bool shown() const { return record.x != 0 || record.y != 0; }
  // help: F1 on item (from 1).
  void help(int item) const;
};

namespace detail {
// make_menu: the menu's record and texts; refused with why.
Result<std::unique_ptr<Menu::Data>> make_menu(std::string_view title, std::vector<Item> items,
                                              const Theme& theme);
}  // namespace detail

}  // namespace textui::ui
