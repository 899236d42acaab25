// Saved cells: the cells of a screen rectangle copied out before a widget draws over it and put
// back when the widget is taken down. The rectangle is absolute and 1-based, so the cells go
// back where they came from whatever window is active. Every widget's saved cells come from
// and go back to this module, so they are taken and freed one way.
#pragma once

#include <textui/platform/screen.h>

#include <cstdint>

namespace textui {

struct SavedCells {
  std::int16_t left;  // top-left corner, absolute, 1-based
  std::int16_t top;
  std::int16_t width;  // in cells; 0 wide or high: an empty rectangle, nothing to hold
  std::int16_t height;
  Cell* cells;  // width x height, row by row; null while none are held
};

// saved_cells_save: copies the rectangle's cells into the cells held (which must be its size),
// taking room for them first when none are held; true, also for an empty rectangle (nothing
// held); false, changing nothing, when it is not wholly on the screen or no memory is left.
bool saved_cells_save(SavedCells* saved);
// saved_cells_restore: puts the held cells back on their rectangle and keeps them; with none
// held it does nothing.
void saved_cells_restore(const SavedCells* saved);
// saved_cells_release: frees the held cells; none are held afterwards.
void saved_cells_release(SavedCells* saved);

}  // namespace textui
