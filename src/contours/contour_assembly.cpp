#include "contours/contour_assembly.h"

#include <cmath>
#include <cstdio>

namespace pc {

namespace {

constexpr char kStarLine[] = "**************************************\n";
constexpr std::int32_t kMinimumPoints = 4;

void printFirstPoint(const Point& first, float z) {
  std::printf("*** First Point : X=%.3f Y=%.3f Z=%.3f\n", static_cast<double>(first.x),
              static_cast<double>(first.y), static_cast<double>(z));
}

// A run cut short by a separator shows its first point; the last run of the
// sequence only its count.
void reportInvalid(const Point* first, std::int32_t count, float z, bool endsAtSeparator) {
  std::printf("%s", kStarLine);
  std::printf("*** INVALID CONTOUR (%d pts) in zcut.res\n", count);
  std::printf("%s", kStarLine);
  if (!endsAtSeparator) return;
  if (count >= 1) printFirstPoint(*first, z);
  std::printf("%s", kStarLine);
  std::printf("\n");
}

void reportOpen(const Point& first, const Point& last, std::int32_t count, float z) {
  std::printf("%s", kStarLine);
  std::printf("*** OPEN CONTOUR (%d pts) in zcut.res\n", count);
  printFirstPoint(first, z);
  std::printf("*** Last  Point : X=%.3f Y=%.3f Z=%.3f\n", static_cast<double>(last.x), static_cast<double>(last.y),
              static_cast<double>(z));
  std::printf("%s", kStarLine);
}

double closureDistance(const Point& first, const Point& last) {
  const double dx = static_cast<double>(last.x) - static_cast<double>(first.x);
  const double dy = static_cast<double>(last.y) - static_cast<double>(first.y);
  return std::sqrt(dx * dx + dy * dy);
}

// The bounding box of a run, gathered while the run is scanned for its end:
// it covers every point but the last, which is the first again once the run
// is closed, so it is the box fill() would find after the closing, without
// a second pass over the points.
struct RunBox {
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  void start(const Point& p) {
    xmin = xmax = p.x;
    ymin = ymax = p.y;
  }
  // The same single-precision comparisons, in the same order, as fill().
  void add(const Point& p) {
    if (p.x < xmin) xmin = p.x;
    if (p.x > xmax) xmax = p.x;
    if (p.y < ymin) ymin = p.y;
    if (p.y > ymax) ymax = p.y;
  }
};

// Checks, closes and records one run; false after its report.
bool acceptRun(Point* points, float z, std::int32_t start, std::int32_t count, const RunBox& box,
               ZContour& contour, double tolerance, bool endsAtSeparator) {
  if (count < kMinimumPoints) {
    reportInvalid(points + start, count, z, endsAtSeparator);
    return false;
  }
  Point& first = points[start];
  Point& last = points[start + count - 1];
  if (!(closureDistance(first, last) <= tolerance)) {
    reportOpen(first, last, count, z);
    return false;
  }
  last = first;
  contour.points = &first;
  contour.pointCount = count;
  contour.z = z;
  contour.xmin = box.xmin;
  contour.xmax = box.xmax;
  contour.ymin = box.ymin;
  contour.ymax = box.ymax;
  return true;
}

}  // namespace

std::int32_t assembleContours(Point* points, std::int32_t n, const float* runZs, ZContour* contours,
                              std::int32_t capacity, double tolerance) {
  if (points == nullptr || runZs == nullptr || contours == nullptr || n < 1) return 0;
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t filled = 0;
  std::int32_t ended = 0;
  RunBox box;
  for (std::int32_t i = 0; i < n; ++i) {
    if (isPointEntry(points[i])) {
      if (length == 0) box.start(points[i]);
      else box.add(points[i - 1]);
      ++length;
      continue;
    }
    if (filled >= capacity) return 0;
    ++ended;
    if (!acceptRun(points, runZs[filled], start, length, box, contours[filled], tolerance, true)) return 0;
    ++filled;
    start = i + 1;
    length = 0;
  }
  if (!isPointEntry(points[n - 1])) return ended;

  if (filled >= capacity) return 0;
  ++ended;
  if (!acceptRun(points, runZs[filled], start, length, box, contours[filled], tolerance, false)) return 0;
  return ended;
}

}  // namespace pc
