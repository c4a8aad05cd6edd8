// The forest of pockets: regions made into pockets, linked across
// consecutive levels; its lifetime, counting, deletion and the outlines of
// its pockets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/checked_array.h"
#include "contours/point.h"
#include "contours/zcontour.h"
#include "pockets/level_tree.h"
#include "pockets/recycling_queue.h"

namespace pc {

// A region made into a pocket, hanging from a pocket of the previous level.
struct Pocket {
  ContourNode* node = nullptr;
  Pocket* firstChild = nullptr;
  Pocket* nextSibling = nullptr;
  Pocket* parent = nullptr;
  // End of the child chain while pockets are being built (chains are only
  // extended at their end there); absent outside buildPockets.
  Pocket* lastChild = nullptr;
};

// The pockets of the run and the scratch of their building and ordering.
struct PocketForest {
  Pocket* firstRoot = nullptr;
  std::unique_ptr<CheckedArray<ZContour*>> regionContours;  // created on first use
  RecyclingQueue<Pocket*> queue;
  std::int32_t centroidCapacity = 0;
  std::unique_ptr<Point[]> centroids;
  std::vector<double> crossings;  // scratch of the interior-point search

  PocketForest() = default;
  PocketForest(const PocketForest&) = delete;
  PocketForest& operator=(const PocketForest&) = delete;
  ~PocketForest();  // deletes every pocket (iteratively); touches no node, so
                    // it may run after the levels are gone
};

// Number of pockets reachable from the roots. Like every walk over the
// forest it climbs back up through `parent`, so each pocket's `parent` must
// be the pocket whose child chain holds it (absent for roots).
std::int32_t pocketCount(const PocketForest& forest);

// Deletes a pocket and everything under it (iteratively); its following
// siblings are left alone and the caller unlinks it. The nodes of deleted
// pockets lose their `pocket` pointer but stay taken.
void deletePocketTree(Pocket* pocket);

// Fills `outline` with the pocket's outer contour and its islands, each run
// opened by a separator point; gives the outer contour's Z. Returns the
// number of contours (1 + islands).
std::int32_t collectPocketOutline(const Pocket& pocket, CheckedArray<Point>& outline, float& z);

// The same outline for a bare contour node (used by the level dump).
std::int32_t collectNodeOutline(const ContourNode& node, CheckedArray<Point>& outline, float& z);

}  // namespace pc
