// gpm events as terminal events.
#include <textui/platform/mouse_driver.h>
#include <textui/terminal/gpm_event.h>

namespace textui {

// gpm counts cells from 1 and TermEvent from 0, so gpm's cell (1, 1) is reported as (0, 0).
void term_gpm_releases(unsigned type, unsigned buttons, int x, int y, std::vector<TermEvent>* out) {
  constexpr unsigned kBare = TERM_GPM_MOVE | TERM_GPM_DRAG | TERM_GPM_DOWN | TERM_GPM_UP;
  // Flags outside kBare are ignored, but UP together with MOVE, DRAG or DOWN is dropped.
  if ((type & kBare) != TERM_GPM_UP || x < 1 || y < 1) return;
  if ((buttons & TERM_GPM_B_LEFT) != 0)
    out->push_back({TermEventKind::release, 0, MOUSE_BUTTON_LEFT, x - 1, y - 1});
  if ((buttons & TERM_GPM_B_RIGHT) != 0)
    out->push_back({TermEventKind::release, 0, MOUSE_BUTTON_RIGHT, x - 1, y - 1});
}

}  // namespace textui
