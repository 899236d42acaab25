// Menus as data: a popup menu from a list of items, and the menu bar from a list of titles
// with their items. Texts are UTF-8 with "&" before the hot key ("&Open", "S&uppliers",
// "&&" for an ampersand); with no "&" in any of its entries a menu (or the bar) has no hot
// keys. The hot key is marked where it first occurs in its case, so "&" must stand there.
// Indexes count from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <textui/ui/result.h>
#include <textui/ui/theme.h>

namespace textui::ui {

// One entry of a menu: its text, whether it can be chosen, what choosing it does, and what
// F1 on it shows (none: F1 beeps). The callables may capture state.
struct Item {
  std::string text;
  std::function<void()> action = {};
  std::function<void()> help = {};
  bool enabled = true;
};

// What a run gave: the item chosen, or nothing when the user left with Esc.
using Chosen = std::optional<std::size_t>;

// A popup menu: 2 to 31 items under a title. It stays shown after a run, until hide() or
// its end; moving it keeps the screen it owns.
class Menu {
 public:
  // create: the menu of the items; refused with why (a count, a markup fault, a menu wider
  // than the screen).
  [[nodiscard]] static Result<Menu> create(std::string_view title, std::vector<Item> items,
                                           const Theme& theme = {});
  // run: shows the menu with its top-left corner at (x, y) (where it is shown already, it
  // stays), lets the user choose and runs the item's action; the item, or nothing after Esc
  // or a right click. Refused when the menu does not fit there.
  Result<Chosen> run(int x, int y);
  // enable: makes an item choosable or not (redrawn when shown); refused outside the items.
  Status enable(std::size_t item, bool enabled);
  // hide: puts back the screen under the menu; nothing when it is not shown.
  void hide();

  Menu(Menu&&) noexcept;
  Menu& operator=(Menu&&) noexcept;
  ~Menu();

  struct Data;

 private:
  explicit Menu(std::unique_ptr<Data> d);
  std::unique_ptr<Data> d_;
  friend class MenuBar;
};

// A title of the bar: with items it hangs a pull-down of them, without it is chosen itself
// and runs its action. help is F1 on the title in the bar.
struct Title {
  std::string text;
  std::vector<Item> items = {};
  std::function<void()> action = {};
  std::function<void()> help = {};
};

// What a bar run gave: the title and, for a title with a pull-down, the item.
struct BarChoice {
  std::size_t title;
  std::optional<std::size_t> item;
};

// What becomes of the open pull-down after a choice from it: it stays open, so the user
// goes on from there, or it closes before the item's action runs (an action that shows a
// form or a window then finds the screen under the bar clear).
enum class Pulldown : std::uint8_t { stays_open, closes };

// The pull-down menu bar on the top line, 2 to 20 titles. It stays drawn between runs; a
// pull-down stays open after a choice unless close_pulldown() is called. Its end puts back
// the top line and everything it covered.
class MenuBar {
 public:
  [[nodiscard]] static Result<MenuBar> create(std::vector<Title> titles, const Theme& theme = {});
  // run: runs the bar until a choice (whose action runs) or Esc; the choice, or nothing after
  // Esc. Refused when the titles do not fit the screen's width or its line cannot be saved.
  Result<std::optional<BarChoice>> run(Pulldown after = Pulldown::stays_open);
  // close_pulldown: closes the pull-down of the last choice, the bar staying drawn; the next
  // run starts on that title with nothing open.
  void close_pulldown();

  MenuBar(MenuBar&&) noexcept;
  MenuBar& operator=(MenuBar&&) noexcept;
  ~MenuBar();

  struct Data;

 private:
  explicit MenuBar(std::unique_ptr<Data> d);
  std::unique_ptr<Data> d_;
};

}  // namespace textui::ui
