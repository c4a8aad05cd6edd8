#include "output/outline_entries.h"

#include <bit>
#include <cmath>

#include "output/outline_check.h"

namespace pc {

std::int32_t pointRunEnd(const Point* points, std::int32_t from, std::int32_t count) {
  // Contours rarely hold an entry that is no point: blocks of eight points
  // are tested at once, and only the block holding the end is walked. A
  // point's two coordinates are the two halves of a 64-bit word; each half's
  // bits without the sign, plus the bias, reach the half's top bit exactly
  // when they are not below the limit (the sum never carries into the other
  // half). Or-ing the sums of a block needs no branch.
  constexpr std::uint64_t kBias = (0x80000000ull - kPointLimitBits) * 0x100000001ull;
  constexpr std::uint64_t kMagnitude = 0x7FFFFFFF7FFFFFFFull;
  constexpr std::uint64_t kTop = 0x8000000080000000ull;
  constexpr std::int32_t kBlock = 8;
  std::int32_t i = from;
  for (; count - i >= kBlock; i += kBlock) {
    std::uint64_t over = 0;
    for (std::int32_t k = 0; k < kBlock; ++k) over |= (std::bit_cast<std::uint64_t>(points[i + k]) & kMagnitude) + kBias;
    if ((over & kTop) != 0) break;
  }
  while (i < count && isPointEntryBits(points[i])) ++i;
  return i;
}

int checkNodeOutline(const ContourNode& node, float z, double tolerance, OutlineEntries* entries) {
  bool anyPoint = false;
  bool pointsOnly = true;
  for (const ContourNode* c = &node; c != nullptr; c = c == &node ? node.firstChild : c->nextSibling) {
    const Point* const points = c->contour->points;
    const std::int32_t count = c->contour->pointCount;
    std::int32_t i = 0;
    while (i < count) {
      if (!isPointEntryBits(points[i])) {
        pointsOnly = false;
        ++i;
        continue;
      }
      anyPoint = true;
      const std::int32_t end = pointRunEnd(points, i, count);
      const std::int32_t length = end - i;
      if (length >= kShortestKeptRun) {
        const Point& first = points[i];
        const Point& last = points[end - 1];
        if (!endsMeet(first, last, tolerance)) {
          reportOpenContour(length, first, last, z);
          return -1;
        }
      }
      i = end;
    }
  }
  if (entries != nullptr) *entries = pointsOnly ? OutlineEntries::PointsOnly : OutlineEntries::Mixed;
  return anyPoint ? 0 : -1;
}

}  // namespace pc
