/*
 * Checks a list of point runs separated by non-point entries. Runs of four or more must close
 * within tolerance and are then closed exactly, and shorter runs are blanked out. The file also
 * holds the boxed open-contour report and the distance test that checkNodeOutline shares.
 */
#include "output/outline_check.h"

#include <cmath>
#include <cstdio>

namespace pc {

namespace {

// Index of the first point entry at or after from, or count when there is none; nextSeparator
// below is its mirror.
std::int32_t nextPoint(const Point* points, std::int32_t from, std::int32_t count) {
  while (from < count && !isPointEntry(points[from])) ++from;
  return from;
}

std::int32_t nextSeparator(const Point* points, std::int32_t from, std::int32_t count) {
  while (from < count && isPointEntry(points[from])) ++from;
  return from;
}

}  // namespace

void reportOpenContour(std::int32_t length, const Point& first, const Point& last, float z) {
  const double zd = static_cast<double>(z);
  std::printf("**************************************\n");
  std::printf("*** OPEN CONTOUR (%d pts)\n", static_cast<int>(length));
  std::printf("*** First Point : X=%.3f Y=%.3f Z=%.3f\n", static_cast<double>(first.x),
              static_cast<double>(first.y), zd);
  std::printf("*** Last  Point : X=%.3f Y=%.3f Z=%.3f\n", static_cast<double>(last.x),
              static_cast<double>(last.y), zd);
  std::printf("**************************************\n");
}

bool endsMeet(const Point& first, const Point& last, double tolerance) {
  const double dx = static_cast<double>(last.x) - static_cast<double>(first.x);
  const double dy = static_cast<double>(last.y) - static_cast<double>(first.y);
  // A distance exactly equal to tolerance counts as meeting.
  return !(std::sqrt(dx * dx + dy * dy) > tolerance);
}

int checkOutline(Point* points, std::int32_t count, float z, double tolerance) {
  if (points == nullptr || count < 1) return -1;
  // Separators before the first point are skipped, and a list of separators only is refused like
  // an empty one.
  std::int32_t i = nextPoint(points, 0, count);
  if (i >= count) return -1;
  while (i < count) {
    const std::int32_t end = nextSeparator(points, i, count);
    const std::int32_t length = end - i;
    if (length >= kShortestKeptRun) {
      const Point& first = points[i];
      Point& last = points[end - 1];
      if (!endsMeet(first, last, tolerance)) {
        reportOpenContour(length, first, last, z);
        return -1;
      }
      // Example: the run A, B, C, D with D within tolerance of A becomes A, B, C, A.
      last = first;
    } else {
      // Too short to enclose an area: dropped from everything written later.
      for (std::int32_t k = i; k < end; ++k) points[k] = kSeparatorPoint;
    }
    // Continues after the separators that follow the run; end may already be count.
    i = nextPoint(points, end, count);
  }
  return 0;
}

}  // namespace pc
