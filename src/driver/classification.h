// How a run orders its pockets, decided once from the levels found and the
// machining order of the tool parameters.
#pragma once

#include <cstddef>

#include "tool/tool_parameter_set.h"

namespace pc {

enum class Classification { LevelBased, ZoneBased };

// A single level has no zones to order across; otherwise the machining
// order asks for one or the other.
inline Classification classificationFor(std::size_t levelCount, const ToolParameterSet& parameters) {
  return levelCount == 1 || parameters.machiningOrder() == kLevelBasedMachiningOrder ? Classification::LevelBased
                                                                                     : Classification::ZoneBased;
}

// The progress line that announces the classification.
inline const char* classificationLine(Classification classification) {
  return classification == Classification::LevelBased ? " LEVEL-BASED POCKET CLASSIFICATION...\n"
                                                       : " ZONE-BASED POCKET CLASSIFICATION...\n";
}

}  // namespace pc
