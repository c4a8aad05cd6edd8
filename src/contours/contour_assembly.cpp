/*
 * Turns runs of loaded points into closed ZContours. ContourAssembler takes runs one by one,
 * either as a loader hands them over or from assembleContours, which scans a filled point array
 * for separator entries. The assembler writes into arrays the caller owns and keeps only the first
 * failing run. That run's report waits for report(), and contourCount() reads 0 from then on.
 */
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
  // A run of zero points, from two adjacent separators, has no first point to print.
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

}  // namespace

void ContourAssembler::run(std::int32_t start, std::int32_t count, float z, const RunBox& box,
                           bool endsAtSeparator) {
  // After the first failure every later run is ignored, so the stored failure stays the one that
  // report() prints.
  if (failure_ != Failure::None) return;
  auto fail = [&](Failure why) {
    failure_ = why;
    failedStart_ = start;
    failedCount_ = count;
    failedZ_ = z;
    failedAtSeparator_ = endsAtSeparator;
  };
  // Capacity is checked before the point count, so a surplus run fails silently even if it is also
  // too short: with capacity 2, a third run of 3 points gives Capacity, not Invalid.
  if (filled_ >= capacity_) return fail(Failure::Capacity);
  if (count < kMinimumPoints) return fail(Failure::Invalid);
  Point& first = points_[start];
  Point& last = points_[start + count - 1];
  // The negated comparison makes a NaN distance count as open too.
  if (!(closureDistance(first, last) <= tolerance_)) return fail(Failure::Open);
  // Writing the first point over the last closes the contour exactly, and this changes the
  // caller's point array.
  last = first;
  ZContour& contour = contours_[filled_++];
  // The contour points into the caller's array rather than holding a copy, so that array must
  // outlive the contours.
  contour.points = &first;
  contour.pointCount = count;
  contour.z = z;
  contour.xmin = box.xmin;
  contour.xmax = box.xmax;
  contour.ymin = box.ymin;
  contour.ymax = box.ymax;
}

void ContourAssembler::report() const {
  switch (failure_) {
    case Failure::Invalid:
      reportInvalid(points_ + failedStart_, failedCount_, failedZ_, failedAtSeparator_);
      break;
    case Failure::Open:
      reportOpen(points_[failedStart_], points_[failedStart_ + failedCount_ - 1], failedCount_, failedZ_);
      break;
    case Failure::None:
    case Failure::Capacity:  // silent
      break;
  }
}

std::int32_t assembleContours(Point* points, std::int32_t n, const float* runZs, ZContour* contours,
                              std::int32_t capacity, double tolerance) {
  // Null arrays or an empty sequence give 0 with no report.
  if (points == nullptr || runZs == nullptr || contours == nullptr || n < 1) return 0;
  ContourAssembler assembler(points, contours, capacity, tolerance);
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t run = 0;  // every run before this one became a contour
  RunBox box;
  // A run's Z is read only while the assembly can still take the run.
  auto zOf = [&](std::int32_t r) { return r < capacity ? runZs[r] : 0.0f; };
  bool failed = false;
  for (std::int32_t i = 0; i < n && !failed; ++i) {
    if (isPointEntry(points[i])) {
      // Each later point adds the point before it, so a run's last point never enters the box;
      // closing replaces it with the first.
      if (length == 0) box.start(points[i]);
      else box.add(points[i - 1]);
      ++length;
      continue;
    }
    assembler.run(start, length, zOf(run), box, true);
    // Every earlier run became a contour, and the count drops to 0 only on a failure, so 0 here
    // means this run failed.
    failed = assembler.contourCount() == 0;
    ++run;
    start = i + 1;
    length = 0;
  }
  // A sequence that ends in a separator has no trailing run. Otherwise the final run is passed
  // with endsAtSeparator false.
  if (!failed && isPointEntry(points[n - 1])) assembler.run(start, length, zOf(run), box, false);
  assembler.report();
  return assembler.contourCount();
}

}  // namespace pc
