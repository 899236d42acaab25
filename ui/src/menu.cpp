/*
 * Builds a popup menu on the byte interface's record and runs it. make_menu, which menu bars use
 * as well, checks the items, converts their texts and sets up the record inside a Data on the
 * heap; a Menu owns that Data and moves only the pointer to it. The record counts items from 1,
 * the callers from 0, so every crossing adds or takes 1. Running does not hide the menu
 * afterwards: hide, a run at another place or the destructor takes down one still shown.
 */
#include <textui/ui/menu.h>

#include <textui/platform/code_page.h>

#include "menu_data.h"
#include "text.h"

namespace textui::ui {

Menu::Data::~Data() {
  // The screen must be restored while the record still exists; a menu not on screen is left alone.
  if (shown()) menu_hide(&record);
}

void Menu::Data::help(int item) const {
  // Numbers that belong to no item, such as 0, are ignored without a beep.
  if (item >= 1 && static_cast<std::size_t>(item) <= items.size()) {
    detail::call_help(items[static_cast<std::size_t>(item - 1)].help);
  }
}

Result<std::unique_ptr<Menu::Data>> detail::make_menu(std::string_view title,
                                                      std::vector<Item> items, const Theme& theme) {
  const std::string named = detail::cat({"menu \"", title, "\""});
  if (items.size() < 2 || items.size() > static_cast<std::size_t>(MENU_MAX_ITEMS)) {
    return Error{detail::cat({named, " has ", std::to_string(items.size()), " items: 2 to ",
                              std::to_string(MENU_MAX_ITEMS), " it takes"})};
  }
  // On the heap because the record will point to the title and the pointer array in it, so the
  // object must not change its address.
  auto d = std::make_unique<Menu::Data>();
  std::vector<std::string_view> texts;
  for (const Item& item : items) texts.push_back(item.text);
  Result<Entries> e = entries(texts);
  if (!e) return Error{detail::cat({named, ": ", e.why()})};
  std::size_t missing = e.replaced();
  d->title = page(title, missing);
  d->entries = std::move(e->texts);
  // These point to the strings in d->entries, so they are made after the move into d, and the
  // entries must stay unchanged from then on.
  d->pointers = pointers(d->entries);
  d->items = std::move(items);
  PopupMenu& r = d->record;
  // The hot-key colour is 0 unless some text has a hot key. It has to agree with the entries: only
  // when e->hot is set does each begin with a letter that is not part of the text.
  if (menu_init(&r, d->title.c_str(), theme.menu_title, theme.menu_frame, theme.menu_item,
                theme.menu_current, theme.menu_disabled, MENU_END_ESC, theme.menu_border,
                d->pointers.data(), e->hot ? theme.menu_hot : 0) != 0) {
    return Error{detail::cat({named, " is larger than the screen, or its border is not 1 to 3"})};
  }
  // Comes after menu_init, which sets up the record this changes.
  for (std::size_t i = 0; i < d->items.size(); ++i) {
    if (!d->items[i].enabled) menu_enable_item(&r, static_cast<std::int16_t>(i + 1), 0);
  }
  // Without any help F1 beeps, as the byte interface's menus do.
  menu_set_help(&r, detail::menu_help);
  return Result<std::unique_ptr<Menu::Data>>(std::move(d), missing);
}

Result<Menu> Menu::create(std::string_view title, std::vector<Item> items, const Theme& theme) {
  auto d = detail::make_menu(title, std::move(items), theme);
  if (!d) return Error{d.why()};
  const std::size_t missing = d.replaced();
  return Result<Menu>(Menu(std::move(*d)), missing);
}

Menu::Menu(std::unique_ptr<Data> d) : d_(std::move(d)) {}
// Defaulted here and not in the public header, because unique_ptr needs the complete Data to
// delete it.
Menu::Menu(Menu&&) noexcept = default;
Menu& Menu::operator=(Menu&&) noexcept = default;
Menu::~Menu() = default;

Result<Chosen> Menu::run(int x, int y) {
  PopupMenu& r = d_->record;
  // A menu shown elsewhere is taken down first, or its old image would be lost track of when the
  // record gets the new position.
  if (d_->shown() && (r.x != x || r.y != y)) menu_hide(&r);
  if (menu_show(&r, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != 0) {
    return Error{detail::cat({"menu \"", to_utf8(d_->title), "\" does not fit at ",
                              std::to_string(x), ", ", std::to_string(y)})};
  }
  const Data& d = *d_;
  // Sends F1 to this menu's items until run returns. The action below still runs inside it; a menu
  // run by that action sets its own scope and then gives this one back.
  detail::HelpScope scope([&d](int item) { d.help(item); });
  const std::int16_t chosen = menu_run(&r);
  // Ended without a choice: a success with an empty Chosen, and no action is called.
  if (chosen <= 0) return Chosen{};
  const std::size_t index = static_cast<std::size_t>(chosen - 1);
  if (d_->items[index].action) d_->items[index].action();
  return Chosen{index};
}

Status Menu::enable(std::size_t item, bool enabled) {
  if (item >= d_->items.size()) {
    return Error{
        detail::cat({"menu \"", to_utf8(d_->title), "\" has no item ", std::to_string(item)})};
  }
  menu_enable_item(&d_->record, static_cast<std::int16_t>(item + 1), enabled ? 1 : 0);
  // Keeps the item's flag in step with the record, which is changed just before.
  d_->items[item].enabled = enabled;
  return done();
}

void Menu::hide() {
  if (d_->shown()) menu_hide(&d_->record);
}

}  // namespace textui::ui
