/*
 * Checks that comparing a square with pc::squaredDistanceBound(tolerance) sends it the same way as
 * comparing its square root with the tolerance, both for squares right next to the tolerance
 * squared and for extreme squares and tolerances.
 */
#include "contours/distance_bound.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The compare must send every square the same way as the square root does.
void expectSameVerdicts(double tolerance, const std::vector<double>& squares) {
  const double bound = pc::squaredDistanceBound(tolerance);
  for (double d2 : squares)
    ASSERT_EQ(d2 > bound, std::sqrt(d2) > tolerance) << "tolerance " << tolerance << " square " << d2;
}

// The squares next to the threshold, where a rounded t*t would go wrong.
std::vector<double> squaresAround(double tolerance) {
  std::vector<double> squares = {0.0, -0.0, DBL_MIN, DBL_MAX, HUGE_VAL, std::numeric_limits<double>::quiet_NaN()};
  // fmin keeps the start finite when the square overflows; 1e200 squared is infinity, so the start
  // becomes DBL_MAX.
  double d2 = std::fmin(tolerance * tolerance, DBL_MAX);
  for (int i = 0; i < 8; ++i) d2 = std::nextafter(d2, 0.0);
  // After eight steps down, this covers eight values below the start, the start itself and eight
  // above it.
  for (int i = 0; i < 17; ++i, d2 = std::nextafter(d2, HUGE_VAL)) squares.push_back(d2);
  return squares;
}

TEST(SquaredDistanceBound, AgreesWithTheSquareRootNextToTheThreshold) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-80, 80);
  // The list includes tolerances whose squares underflow (1e-170, 1e-320) or overflow (1e200,
  // DBL_MAX).
  std::vector<double> tolerances = {0.0, 1e-3, 0.01, 0.1, 1.0, 2.0, 1e-160, 1e-170, 1e-320, 1e154, 1e200, DBL_MAX};
  // Random tolerances are mantissas in [1, 2) scaled by powers of two from -80 to 80.
  for (int i = 0; i < 20000; ++i) tolerances.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (double t : tolerances) expectSameVerdicts(t, squaresAround(t));
}

TEST(SquaredDistanceBound, OddTolerances) {
  const std::vector<double> squares = {0.0, -0.0, 1e-300, 1.0, DBL_MAX, HUGE_VAL, std::nan("")};
  // With a NaN tolerance every square-root comparison is false, so the bound must reject every
  // square.
  for (double t : {-0.0, -1.0, -HUGE_VAL, HUGE_VAL, std::nan("")}) expectSameVerdicts(t, squares);
}

}  // namespace
