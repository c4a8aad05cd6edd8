#include "output/outline_entries.h"

#include <cmath>

#include "output/outline_check.h"

namespace pc {

std::int32_t pointRunEnd(const Point* points, std::int32_t from, std::int32_t count) {
  // Contours rarely hold an entry that is no point: blocks of eight are
  // tested at once (without an early exit, so that the test can be done in
  // vector registers), and only the block holding the end is walked.
  constexpr std::int32_t kBlock = 8;
  std::int32_t i = from;
  for (; count - i >= kBlock; i += kBlock) {
    bool all = true;
    for (std::int32_t k = 0; k < kBlock; ++k) all &= isPointEntryBits(points[i + k]);
    if (!all) break;
  }
  while (i < count && isPointEntryBits(points[i])) ++i;
  return i;
}

int checkNodeOutline(const ContourNode& node, float z, double tolerance) {
  bool anyPoint = false;
  for (const ContourNode* c = &node; c != nullptr; c = c == &node ? node.firstChild : c->nextSibling) {
    const Point* const points = c->contour->points;
    const std::int32_t count = c->contour->pointCount;
    std::int32_t i = 0;
    while (i < count) {
      if (!isPointEntryBits(points[i])) {
        ++i;
        continue;
      }
      anyPoint = true;
      const std::int32_t end = pointRunEnd(points, i, count);
      const std::int32_t length = end - i;
      if (length >= kShortestKeptRun) {
        const Point& first = points[i];
        const Point& last = points[end - 1];
        const double dx = static_cast<double>(last.x) - static_cast<double>(first.x);
        const double dy = static_cast<double>(last.y) - static_cast<double>(first.y);
        if (std::sqrt(dx * dx + dy * dy) > tolerance) {
          reportOpenContour(length, first, last, z);
          return -1;
        }
      }
      i = end;
    }
  }
  return anyPoint ? 0 : -1;
}

}  // namespace pc
