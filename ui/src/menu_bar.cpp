/*
 * Builds a bar of titles, each with a pull-down menu or only an action, and runs it. create makes
 * the pull-downs through make_menu and gives the bar's record pointers to theirs, all held in one
 * Data whose address stays fixed. Three lists run in step with the titles: a title without items
 * has a null in menus and in records. run checks the width, directs F1, turns the numbers from 1
 * into indexes and calls the action of what was chosen.
 */
#include <textui/menus/menu_bar.h>
#include <textui/ui/menu.h>

#include <cstring>

#include <textui/console/screen_primitives.h>

#include "menu_data.h"
#include "text.h"

namespace textui::ui {

struct MenuBar::Data {
  ::textui::MenuBar record{};
  std::vector<std::string> entries;
  std::vector<const char*> pointers;
  // Each menu has its own heap object, so its record keeps its address while this vector grows.
  std::vector<std::unique_ptr<Menu::Data>> menus;  // null for a title without items
  std::vector<PopupMenu*> records;
  std::vector<Title> titles;

  Data() = default;
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  // The body runs before the members are destroyed, so the pull-downs still exist as the bar
  // closes. It also runs when create gives up before bar_init, so bar_close has to accept a record
  // of zeros.
  ~Data() { bar_close(&record); }

  // The pull-down the bar shows now, if any.
  const Menu::Data* open() const {
    // Asks the menus themselves which is on screen, skipping titles without one.
    for (const auto& m : menus)
      if (m != nullptr && m->shown()) return m.get();
    return nullptr;
  }
};

Result<MenuBar> MenuBar::create(std::vector<Title> titles, const Theme& theme) {
  if (titles.size() < BAR_MIN_TITLES || titles.size() > BAR_MAX_TITLES) {
    return Error{detail::cat({"a menu bar of ", std::to_string(titles.size()), " titles: 2 to ",
                              std::to_string(BAR_MAX_TITLES), " it takes"})};
  }
  auto d = std::make_unique<Data>();
  std::vector<std::string_view> texts;
  for (const Title& t : titles) texts.push_back(t.text);
  Result<detail::Entries> e = detail::entries(texts);
  if (!e) return Error{detail::cat({"menu bar: ", e.why()})};
  std::size_t missing = e.replaced();
  d->entries = std::move(e->texts);
  d->pointers = detail::pointers(d->entries);
  for (Title& t : titles) {
    if (t.items.empty()) {
      // The null keeps the places in step, so that menus[t] belongs to titles[t].
      d->menus.push_back(nullptr);
    } else {
      // make_menu reads no markup in a title, so the "&" is taken out first. The items move into
      // the menu here; from now on they are found in menus[t]->items and no longer in the title.
      auto m = detail::make_menu(detail::unmarked(t.text), std::move(t.items), theme);
      if (!m) return Error{m.why()};
      missing += m.replaced();
      d->menus.push_back(std::move(*m));
    }
    d->records.push_back(d->menus.back() ? &d->menus.back()->record : nullptr);
  }
  d->titles = std::move(titles);
  bar_init(&d->record, theme.bar, theme.bar_title, theme.bar_selected, d->pointers.data(),
           e->hot ? theme.bar_hot : 0, d->records.data());
  bar_set_help(&d->record, detail::bar_help);
  return Result<MenuBar>(MenuBar(std::move(d)), missing);
}

MenuBar::MenuBar(std::unique_ptr<Data> d) : d_(std::move(d)) {}
MenuBar::MenuBar(MenuBar&&) noexcept = default;
MenuBar& MenuBar::operator=(MenuBar&&) noexcept = default;
MenuBar::~MenuBar() = default;

Result<std::optional<BarChoice>> MenuBar::run(Pulldown after) {
  const Data& d = *d_;
  std::size_t shown = 0;
  // With hot keys each entry starts with its letter, which is not shown: the entry "FFile" counts
  // 4, not 5.
  for (const std::string& e : d.entries) shown += e.size() - (d.record.hot_attr != 0 ? 1 : 0);
  if (shown > static_cast<std::size_t>(screen_width())) {
    return Error{"the menu bar's titles are wider than the screen"};
  }
  // F1 on an item goes to whichever pull-down is shown at that moment, F1 on a title to that
  // title's own help.
  detail::HelpScope scope(
      [&d](int item) {
        if (const Menu::Data* m = d.open()) m->help(item);
      },
      [&d](int title) { detail::call_help(d.titles[static_cast<std::size_t>(title - 1)].help); });
  std::int16_t title = 0, item = 0;
  if (bar_run(&d_->record, &title, &item) != 0) {
    return Error{"the menu bar's line could not be saved"};
  }
  // Left without a choice, which is a success holding nothing and not an error.
  if (title == 0) return std::optional<BarChoice>{};
  // Done before the action, so that the action finds the screen without the pull-down. Otherwise
  // it stays until close_pulldown or a later change by the bar.
  if (after == Pulldown::closes) close_pulldown();
  const std::size_t t = static_cast<std::size_t>(title - 1);
  // A title was chosen without an item, so its own action runs and the result has no item index.
  if (item <= 0) {
    if (d.titles[t].action) d.titles[t].action();
    return std::optional<BarChoice>{BarChoice{t, std::nullopt}};
  }
  const std::size_t i = static_cast<std::size_t>(item - 1);
  const Item& chosen = d.menus[t]->items[i];
  if (chosen.action) chosen.action();
  return std::optional<BarChoice>{BarChoice{t, i}};
}

void MenuBar::close_pulldown() { bar_close_pulldown(&d_->record); }

}  // namespace textui::ui
