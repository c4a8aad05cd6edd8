#include "tool/frame_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace pc {
namespace {

TEST(FrameMatrix, IdentityTestIsRelativeOnTheDiagonalAndAbsoluteOffIt) {
  // Element of the identity, its new value, verdict: below 1e-6 off the
  // diagonal counts as 0, but a diagonal element that small is no 1.
  const std::tuple<std::size_t, double, bool> rows[] = {{5, 1.0000001, true}, {5, 1.000002, false},
                                                        {1, 0.0000005, true}, {1, 0.000002, false},
                                                        {10, 5e-7, false},    {15, std::nan(""), false}};
  for (const auto& [i, x, identity] : rows) {
    Matrix4 m = identityMatrix();
    m[i] = x;
    EXPECT_EQ(isIdentity(m), identity) << i << " " << x;
  }
}

TEST(FrameMatrix, AdjugateInverseIsNormalisedOnItsLastElementAndNotFiniteWhereItIsZero) {
  // A rotation about z by 90 degrees with a translation, scaled by 2.
  const Matrix4 m = {0, -2, 0, 5, 2, 0, 0, 6, 0, 0, 2, 7, 0, 0, 0, 1};
  const Matrix4 inv = adjugateInverse(m);
  EXPECT_EQ(inv[15], 1.0);
  EXPECT_TRUE(isIdentity(multiply(m, inv)));
  // The upper 3 x 3 block singular, adjugate [3][3] is 0: no finite inverse.
  const Matrix4 singular = adjugateInverse({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_FALSE(std::all_of(singular.begin(), singular.end(), [](double x) { return std::isfinite(x); }));
}

}  // namespace
}  // namespace pc
