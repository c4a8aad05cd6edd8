// The outline check the forms share: closing runs and blanking short ones.
#include "output_fixture.h"

namespace pc::output_test {
namespace {

TEST(OutlineCheck, ClosesAndBlanksTheRunsBeforeTheFirstOpenContourAndStopsThere) {
  Contour list = {S, {0, 0}, {10, 0}, {10, 10}, {0.003f, 0.0035f},   // 4 points, gap 0.0046: closed
                  S, {1, 1}, {2, 2}, {3, 1}, S, {5, 5},              // 3 and 1 points: blanked
                  S, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1.5f, 1.25f},  // open
                  S, {7, 7}, {8, 8}};                                // after the failure
  testing::internal::CaptureStdout();
  EXPECT_EQ(checkOutline(list.data(), static_cast<std::int32_t>(list.size()), -2.5f, 0.005), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kBar + "*** OPEN CONTOUR (5 pts)\n" +
                                                        "*** First Point : X=1.000 Y=1.000 Z=-2.500\n" +
                                                        "*** Last  Point : X=1.500 Y=1.250 Z=-2.500\n" + kBar);
  // The closed run ends on an exact copy of its first point, and every blanked point becomes a
  // separator, so seven separators stand where the separators and the runs of 3 and 1 points were;
  // the open run and everything after it stay as they were.
  const Contour after = {S, {0, 0}, {10, 0}, {10, 10}, {0, 0}, S, S, S, S, S, S, S,
                         {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1.5f, 1.25f}, S, {7, 7}, {8, 8}};
  ASSERT_EQ(list.size(), after.size());
  // The comparison is byte for byte, so a closing point that is only within the tolerance, or a
  // zero of the other sign, would fail it.
  EXPECT_EQ(std::memcmp(list.data(), after.data(), sizeof(Point) * list.size()), 0);
  // Nothing to check fails silently.
  Contour separators = {S, S, {95000.0f, 1.0f}};
  testing::internal::CaptureStdout();
  // A null list with a nonzero count also returns -1 and prints nothing.
  EXPECT_EQ(checkOutline(nullptr, 3, 0.0f, 0.005), -1);
  EXPECT_EQ(checkOutline(separators.data(), 0, 0.0f, 0.005), -1);
  // The entry at X=95000 is treated as no point, so the list has no run to check.
  EXPECT_EQ(checkOutline(separators.data(), 3, 0.0f, 0.005), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace pc::output_test
