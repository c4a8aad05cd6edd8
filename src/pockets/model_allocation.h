// The one answer of the pocket model when a node, a pocket or a search aid
// cannot be made: the boxed report naming the model. The model cannot go on
// with a contour or region silently missing.
#pragma once

#include "base/allocation.h"

namespace pc {

inline constexpr const char* kPocketModelSource = "pocket_model";

[[noreturn]] inline void modelAllocationFailure() { allocationFailure(kPocketModelSource); }

}  // namespace pc
