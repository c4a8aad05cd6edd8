// A node's outline as the outputs write it -- a separator and the points of
// its contour, then a separator and the points of each island, as the
// outline check leaves them (checkOutline on collectNodeOutline's list) --
// read in place from the contours. The outputs write millions of points; a
// copy of each outline only to check it and then write it would cost them a
// pass over memory and the list's pages.
#pragma once

#include <bit>
#include <cstdint>

#include "contours/point.h"
#include "output/outline_check.h"
#include "pockets/level_tree.h"

namespace pc {

// isPointEntry as one integer test per coordinate: |v| < 90000 compared on the
// float's bits without its sign (NaN and infinities have larger bits). 90000
// is a float, so the float comparison is the widened double one.
inline constexpr std::uint32_t kPointLimitBits = std::bit_cast<std::uint32_t>(static_cast<float>(kSeparatorLimit));
static_assert(static_cast<double>(static_cast<float>(kSeparatorLimit)) == kSeparatorLimit);
static_assert(sizeof(Point) == 2 * sizeof(std::uint32_t));

inline bool isPointEntryBits(const Point& p) {
  const std::uint32_t x = std::bit_cast<std::uint32_t>(p.x) & 0x7FFFFFFFu;
  const std::uint32_t y = std::bit_cast<std::uint32_t>(p.y) & 0x7FFFFFFFu;
  return (x < kPointLimitBits) & (y < kPointLimitBits);
}

// The end of the run of point entries of points[from..count) that starts at
// `from`: the first entry from there that is no point, or count.
std::int32_t pointRunEnd(const Point* points, std::int32_t from, std::int32_t count);

// What the check learnt of an outline's contours, so that the walk after it
// need not test their entries again: PointsOnly when every entry of every
// contour is a point.
enum class OutlineEntries { Mixed, PointsOnly };

// The outline check's verdict and report on the node's outline: -1 after the
// open-contour report for the first run of kShortestKeptRun or more points
// whose ends lie farther apart than `tolerance`; -1 without a report when the
// outline holds no point at all; 0 otherwise (with `entries`, when given).
int checkNodeOutline(const ContourNode& node, float z, double tolerance, OutlineEntries* entries = nullptr);

// Hands the entries of the node's checked outline to `sink`, in order:
//   sink.gap(entry)       an entry that is no point: the separator opening
//                         each contour and each point of a run too short to
//                         keep (kSeparatorPoint), or a contour's own entry
//                         that is no point (as it stands);
//   sink.run(points, n)   a kept run of n >= kShortestKeptRun point entries:
//                         points[0..n-1) as they stand, then points[0] in
//                         place of points[n-1], closing it exactly.
// Meant for outlines that passed checkNodeOutline, with the `entries` it gave.
template <typename Sink>
void visitCheckedOutline(const ContourNode& node, Sink& sink, OutlineEntries entries = OutlineEntries::Mixed) {
  for (const ContourNode* c = &node; c != nullptr; c = c == &node ? node.firstChild : c->nextSibling) {
    sink.gap(kSeparatorPoint);
    const Point* const points = c->contour->points;
    const std::int32_t count = c->contour->pointCount;
    if (entries == OutlineEntries::PointsOnly && count >= kShortestKeptRun) {
      sink.run(points, count);  // the whole contour is one run
      continue;
    }
    std::int32_t i = 0;
    while (i < count) {
      if (!isPointEntryBits(points[i])) {
        sink.gap(points[i++]);
        continue;
      }
      const std::int32_t end = pointRunEnd(points, i, count);
      if (end - i >= kShortestKeptRun) {
        sink.run(points + i, end - i);
      } else {
        for (std::int32_t k = i; k < end; ++k) sink.gap(kSeparatorPoint);
      }
      i = end;
    }
  }
}

}  // namespace pc
