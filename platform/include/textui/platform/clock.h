// The clock: wall time in seconds (for calendar dates) and a monotonic millisecond clock (for
// the Esc delay and frame pacing), both from the device.
#pragma once

#include <cstdint>

namespace textui {

// clock_seconds: the current time, seconds since 1970 (convert with localtime_r).
std::int64_t clock_seconds();
// clock_ms: monotonic milliseconds.
std::uint64_t clock_ms();

}  // namespace textui
