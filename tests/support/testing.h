// Test support: program-wide state back to program start, and screen pictures for
// comparisons that print both sides.
#pragma once

#include <string>
#include <vector>

#include <textui/platform/headless.h>

namespace textui {

// testing_reset_program_state: every module's program-wide state as at program start, with a
// new headless device of cfg installed; returns the device.
HeadlessDevice& testing_reset_program_state(const HeadlessConfig& cfg = {});

}  // namespace textui
