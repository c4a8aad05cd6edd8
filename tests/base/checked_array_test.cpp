#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/checked_array.h"
#include "support/system_fixtures.h"

namespace pc {
namespace {

TEST(CheckedArray, StepBelowOneGrowsByHundredAndFirstAppendAllocatesOneStep) {
  CheckedArray<int*> zero(0, 0);
  EXPECT_EQ(zero.growStep, 100);
  zero.append(nullptr);
  EXPECT_EQ(zero.capacity, 100);
  EXPECT_EQ(zero.count, 1);
}

TEST(CheckedArray, ResetKeepsTheBlock) {
  CheckedArray<int> a(3, 5);
  for (int i = 0; i < 3; ++i) a.append(i);
  int* block = a.data;
  a.reset();
  for (int i = 0; i < 3; ++i) a.append(10 + i);
  EXPECT_EQ(a.data, block);
  EXPECT_EQ(a.capacity, 3);
  a.append(99);
  EXPECT_EQ(a.capacity, 8);  // one step more, the entries kept in order
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.at(i), 10 + i);
  a.clear();
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(a.growStep, 5);
}

// The report goes to standard output; the child mirrors it onto standard
// error, where the death-test matcher looks.
void readAt(int i) {
  CheckedArray<int> a(4, 4);
  a.append(7);
  test::mirrorStandardOutputOnStandardError();
  (void)a.at(i);
}

TEST(CheckedArrayDeathTest, BadIndexEndsWithTheReport) {
  // Spelled out star by star: the simple regular expressions of some
  // platforms know no repetition counts.
  std::string stars;
  for (int i = 0; i < 37; ++i) stars += "\\*";
  const std::string report = "\n" + stars + "\n\\*\\*\\* ERROR : Invalid Array Index\n\\*\\*\\* FILE  : array_impl\n"
                             "\\*\\*\\* LINE  : 59\n" + stars + "\n\n";
  EXPECT_EXIT(readAt(-1), testing::ExitedWithCode(1), testing::ContainsRegex(report));
  EXPECT_EXIT(readAt(1), testing::ExitedWithCode(1), testing::ContainsRegex(report));
}

}  // namespace
}  // namespace pc
