// The clock, as the device keeps it.
#include <textui/platform/clock.h>
#include <textui/platform/device.h>

namespace textui {

std::int64_t clock_seconds() { return platform_device().now_seconds(); }
std::uint64_t clock_ms() { return platform_device().now_ms(); }

}  // namespace textui
