/*
 * Copies a rectangle of screen cells to the heap and later puts it back. A second save reuses the
 * buffer already held, so the rectangle may not grow without a release in between.
 */
#include <textui/console/saved_cells.h>

#include <cstddef>
#include <new>

namespace textui {
namespace {

int right_of(const SavedCells* s) { return s->left + s->width - 1; }
int bottom_of(const SavedCells* s) { return s->top + s->height - 1; }

}  // namespace

bool saved_cells_save(SavedCells* saved) {
  if (saved->width < 0 || saved->height < 0) return false;
  if (saved->width == 0 || saved->height == 0) return true;
  Cell* cells = saved->cells;
  if (cells == nullptr) {
    cells = new (std::nothrow) Cell[static_cast<std::size_t>(saved->width) * saved->height];
    if (cells == nullptr) return false;
  }
  if (!screen_get_rect(saved->left, saved->top, right_of(saved), bottom_of(saved), cells)) {
    // A buffer from an earlier save stays with its owner; only one allocated by this call is
    // freed.
    if (cells != saved->cells) delete[] cells;
    return false;
  }
  saved->cells = cells;
  return true;
}

void saved_cells_restore(const SavedCells* saved) {
  if (saved->cells == nullptr) return;
  screen_put_rect(saved->left, saved->top, right_of(saved), bottom_of(saved), saved->cells);
}

void saved_cells_release(SavedCells* saved) {
  delete[] saved->cells;
  saved->cells = nullptr;
}

}  // namespace textui
