// The forms layer: records, conversions, validation, display and access, the loader and the
// writer.
#pragma once

#include <textui/forms/convert.h>
#include <textui/forms/display.h>
#include <textui/forms/form_edit.h>
#include <textui/forms/loader.h>
#include <textui/forms/records.h>
#include <textui/forms/validate.h>
#include <textui/forms/writer.h>

namespace textui {
// forms_reset_state: test-only; this layer's program-wide state as at program start.
void forms_reset_state();
}  // namespace textui
