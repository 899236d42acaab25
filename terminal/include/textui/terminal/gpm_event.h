// Mouse events of the Linux console's gpm daemon as terminal events: plain functions on the
// event's fields, without libgpm.
#pragma once

#include <textui/terminal/decoder.h>

#include <vector>

namespace textui {

// gpm's event type bits (one of move, drag, down, up) and button bits, as libgpm numbers them.
inline constexpr unsigned TERM_GPM_MOVE = 1;
inline constexpr unsigned TERM_GPM_DRAG = 2;
inline constexpr unsigned TERM_GPM_DOWN = 4;
inline constexpr unsigned TERM_GPM_UP = 8;
inline constexpr unsigned TERM_GPM_B_LEFT = 4;
inline constexpr unsigned TERM_GPM_B_MIDDLE = 2;
inline constexpr unsigned TERM_GPM_B_RIGHT = 1;

// term_gpm_releases: appends to out a release event at the 0-based cell for the left and the
// right button an up event lets go (gpm positions count from 1); other events, other buttons
// and positions left of or above the first cell give none.
void term_gpm_releases(unsigned type, unsigned buttons, int x, int y, std::vector<TermEvent>* out);

}  // namespace textui
