// The runs of the point array: the points between two separator entries,
// handed from the loader to whoever takes them (the assembly, or a record of
// their Zs) as soon as each run is complete.
#pragma once

#include <cstdint>

#include "contours/point.h"

namespace pc {

// The bounding box of a run, gathered while the run is stored or scanned: it
// covers every point but the last, which is the first again once the run is
// closed, so it is the box fill() would find after the closing, without a
// second pass over the points.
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

// Takes the runs in order: points[start .. start + count - 1], the Z of the
// run's first point, its box, and whether a separator ends it (false for the
// last run of the sequence).
class RunSink {
 public:
  virtual void run(std::int32_t start, std::int32_t count, float z, const RunBox& box, bool endsAtSeparator) = 0;

 protected:
  ~RunSink() = default;
};

}  // namespace pc
