// The pocket outlines as the outputs walk them: separator, outer contour,
// then separator and points of each island, checked and read in place.
#pragma once

#include <cstdint>

#include "base/checked_array.h"
#include "output/outline_check.h"
#include "output/outline_entries.h"
#include "pockets/pocket_forest.h"

namespace pc {

// Number of entries collectNodeOutline gives for `node`.
std::int64_t nodeOutlineSize(const ContourNode& node);

// Hands each pocket's node and Z to `write`, in list order, once its
// outline passed the outline check (read in place, see outline_entries.h).
// False as soon as an outline fails the check (after its report): the caller
// then closes its file with the pockets written so far.
template <typename Write>
bool writeCheckedOutlines(const CheckedArray<Pocket*>& pockets, Write write) {
  for (std::int32_t i = 0; i < pockets.count; ++i) {
    const ContourNode& node = *pockets.data[i]->node;
    const float z = node.contour->z;
    if (checkNodeOutline(node, z, kOutlineClosureTolerance) != 0) return false;
    write(node, z);
  }
  return true;
}

}  // namespace pc
