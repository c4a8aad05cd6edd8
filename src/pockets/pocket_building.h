// Pocket building: the regions of consecutive levels chained through an
// interior point into the forest.
#pragma once

#include <cstdint>

#include "pockets/level_tree.h"
#include "pockets/pocket_forest.h"

namespace pc {

// Builds the pockets of all levels. 0 on success; -1 when some region had no
// interior point (that region got no pocket, building went on).
int buildPockets(PocketForest& forest, ZLevel* levels, std::int32_t levelCount);

}  // namespace pc
