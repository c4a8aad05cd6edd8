// The pocket outlines as the outputs walk them: separator, outer contour,
// then separator and points of each island, checked and read in place.
#pragma once

#include <cstdint>

#include "base/checked_array.h"
#include "output/outline_check.h"
#include "output/outline_entries.h"
#include "platform/prefetch.h"
#include "pockets/pocket_forest.h"

namespace pc {

// Number of entries collectNodeOutline gives for `node`.
std::int64_t nodeOutlineSize(const ContourNode& node);

// The pockets of a list lie scattered in memory, and each is a chain of
// pointers from the pocket to its outline's points (pocket, node, contour,
// points) that would otherwise be fetched miss after miss: the chains of the
// next pockets are fetched one link a turn, so that their misses overlap the
// work on this one.
inline void prefetchOutlineAhead(const CheckedArray<Pocket*>& pockets, std::int32_t i) {
  const std::int32_t left = pockets.count - i;
  if (left > 4) platform::prefetchForRead(pockets.data[i + 4]);
  if (left > 3) platform::prefetchForRead(pockets.data[i + 3]->node);
  if (left > 2) platform::prefetchForRead(pockets.data[i + 2]->node->contour);
  if (left > 1) platform::prefetchForRead(pockets.data[i + 1]->node->contour->points);
}

// Hands each pocket's node, Z and checked entries to `write`, in list order,
// once its outline passed the outline check (read in place, see
// outline_entries.h).
// False as soon as an outline fails the check (after its report): the caller
// then closes its file with the pockets written so far.
template <typename Write>
bool writeCheckedOutlines(const CheckedArray<Pocket*>& pockets, Write write) {
  for (std::int32_t i = 0; i < pockets.count; ++i) {
    prefetchOutlineAhead(pockets, i);
    const ContourNode& node = *pockets.data[i]->node;
    const float z = node.contour->z;
    OutlineEntries entries = OutlineEntries::Mixed;
    if (checkNodeOutline(node, z, kOutlineClosureTolerance, &entries) != 0) return false;
    write(node, z, entries);
  }
  return true;
}

}  // namespace pc
