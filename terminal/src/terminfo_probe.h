// Asking terminfo about a terminal type without taking over any terminal.
#pragma once

namespace textui {

enum class TermKnown : unsigned char { unknown, blind, usable };
// terminfo_probe: unknown when terminfo has no entry for name, blind when the entry cannot
// place the cursor (dumb), usable otherwise. Leaves nothing allocated behind.
TermKnown terminfo_probe(const char* name, int fd);

}  // namespace textui
