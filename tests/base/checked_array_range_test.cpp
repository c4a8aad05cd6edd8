// A range appended at once leaves the list as the single appends would:
// the same entries and the same capacity, from empty, to an exact fit, and
// across several growth steps.
#include <gtest/gtest.h>

#include <vector>

#include "base/checked_array.h"

namespace pc {
namespace {

TEST(CheckedArrayRange, AppendsAsTheSingleAppendsWould) {
  std::vector<int> values(250);
  for (int i = 0; i < 250; ++i) values[static_cast<std::size_t>(i)] = i * 7 - 3;
  const int starts[] = {0, 3, 10};
  const int lengths[] = {0, 1, 7, 10, 11, 250};
  for (int initial : {0, 10}) {
    for (int start : starts) {
      for (int n : lengths) {
        CheckedArray<int> one(initial, 4);
        CheckedArray<int> range(initial, 4);
        for (int i = 0; i < start; ++i) {
          one.append(-i);
          range.append(-i);
        }
        for (int i = 0; i < n; ++i) one.append(values[static_cast<std::size_t>(i)]);
        range.appendRange(values.data(), n);
        SCOPED_TRACE(testing::Message() << initial << " " << start << " " << n);
        ASSERT_EQ(range.count, one.count);
        EXPECT_EQ(range.capacity, one.capacity);
        for (int i = 0; i < one.count; ++i) ASSERT_EQ(range.at(i), one.at(i)) << i;
      }
    }
  }
}

}  // namespace
}  // namespace pc
