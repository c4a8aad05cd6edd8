// The smallest contour information record, byte for byte as
// contour_info_file.h shows it.
#include <gtest/gtest.h>

#include <tuple>

#include "contours/contour_info_file.h"
#include "support/hex_bytes.h"
#include "support/test_support.h"

namespace pc {
namespace {

TEST(ContourInfoExample, OnePointRecordIsTwentyBytes) {
  const std::string bytes = test::hexBytes("0c 00 00 00  00 00 80 3f  00 00 00 40  00 00 40 40  0c 00 00 00");
  // The bytes every other contour test builds its files with.
  EXPECT_EQ(test::contourInfoBytes({{1, 2, 3}}), bytes);
  float x = 0, y = 0, z = 0;
  decodeContourInfoRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + 4, x, y, z);
  EXPECT_EQ(std::tuple(x, y, z), std::tuple(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace pc
