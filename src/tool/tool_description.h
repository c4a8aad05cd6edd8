// The line that tells the user which cutter the run works for:
// " Tool : #<number> FLATEND(R=..mm)", "BALLEND(r=..mm)" or
// "BULLNOSE(r=..mm,R=..mm)", the radii shown in millimetres.
#pragma once

#include <string>

#include "tool/tool_parameter_set.h"

namespace pc {

// The tool line (without its line end) of `parameters`, whose radii are in
// the run's units, `scale` of them to the millimetre. The body radius shown
// is the one the block holds: raise it to the corner radius first
// (raiseBodyRadiusToCornerRadius) for the cutter the run works with.
std::string toolDescription(const ToolParameterSet& parameters, float scale);

}  // namespace pc
