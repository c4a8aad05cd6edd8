// Contour assembly: cuts the loaded point sequence at its separators into
// closed contours, checked and closed exactly, one ZContour each.
#pragma once

#include <cstdint>

#include "contours/point.h"
#include "contours/point_runs.h"
#include "contours/zcontour.h"

namespace pc {

// The assembly one run at a time, in order, for a loader that hands over
// each run as soon as it is complete. The first run that fails ends the
// assembly; its boxed report is kept until report() prints it, so that the
// caller decides when it appears.
class ContourAssembler final : public RunSink {
 public:
  ContourAssembler(Point* points, ZContour* contours, std::int32_t capacity, double tolerance)
      : points_(points), contours_(contours), capacity_(capacity), tolerance_(tolerance) {}

  // The run points[start .. start + count - 1] with its Z and box; it ends
  // at a separator, or is the last run of the sequence.
  void run(std::int32_t start, std::int32_t count, float z, const RunBox& box, bool endsAtSeparator) override;

  // The number of contours, 0 once the assembly has failed.
  std::int32_t contourCount() const { return failure_ == Failure::None ? filled_ : 0; }

  // Prints the report of the failed run, if there is one.
  void report() const;

 private:
  enum class Failure { None, Capacity, Invalid, Open };
  Point* points_;
  ZContour* contours_;
  std::int32_t capacity_;
  double tolerance_;
  std::int32_t filled_ = 0;
  Failure failure_ = Failure::None;
  std::int32_t failedStart_ = 0;
  std::int32_t failedCount_ = 0;
  float failedZ_ = 0.0f;
  bool failedAtSeparator_ = false;
};

// Fills contours[0..] from the first n entries of points, in order, the r-th
// run of points taking its Z from runZs[r] (runZs holds `capacity` Zs). A run
// with fewer than 4 points or whose ends lie more than `tolerance` apart
// fails the whole assembly with its boxed report on standard output; more
// runs than `capacity` fail it silently. The last point of every accepted run
// is overwritten with its first. Returns the number of contours, 0 on failure.
std::int32_t assembleContours(Point* points, std::int32_t n, const float* runZs, ZContour* contours,
                              std::int32_t capacity, double tolerance);

}  // namespace pc
