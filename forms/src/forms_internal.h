// Internals shared by the forms sources.
#pragma once

namespace textui {

// convert_reset_buffers: the conversion result buffers as at program start.
void convert_reset_buffers();

}  // namespace textui
