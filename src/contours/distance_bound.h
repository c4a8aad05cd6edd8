// "Farther than the tolerance" without a square root for every point.
//
// The loader keeps a point when sqrt(dx*dx + dy*dy) > tolerance. The square
// root is correctly rounded and never decreasing, so the squares it sends
// above the tolerance are exactly those above one threshold; found once, it
// makes the per-point test one compare that agrees with the square-root test
// on every square, bit for bit (NaN, infinite and negative tolerances too).
#pragma once

#include <cfloat>
#include <cmath>

namespace pc {

// The largest square whose root is not above `tolerance`: (d2 > bound) is
// (sqrt(d2) > tolerance) for every d2, NaN included.
inline double squaredDistanceBound(double tolerance) {
  if (std::isnan(tolerance) || tolerance == HUGE_VAL) return HUGE_VAL;  // no root is above it
  if (tolerance < 0.0) return -1.0;  // every root (0 and -0 too) is above it
  double bound = std::fmin(tolerance * tolerance, DBL_MAX);
  while (bound > 0.0 && std::sqrt(bound) > tolerance) bound = std::nextafter(bound, 0.0);
  while (bound < DBL_MAX && !(std::sqrt(std::nextafter(bound, HUGE_VAL)) > tolerance))
    bound = std::nextafter(bound, HUGE_VAL);
  return bound;
}

}  // namespace pc
