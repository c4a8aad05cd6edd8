// The classification of a run, decided once from the levels found and the
// machining order. The mode arguments, the level order that mode F forces
// and the progress line that announces the classification are checked in
// whole runs (RunModes, RunParameters).
#include "driver/classification.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "base/float_truncation.h"
#include "tool/parameter_keys.h"

namespace pc {
namespace {

ToolParameterSet withMachiningOrder(float order) {
  auto values = std::make_unique<float[]>(kParameterSlots);
  values[static_cast<std::size_t>(parameterSlot("MachiningOrder") - 1)] = order;
  return ToolParameterSet(std::move(values));
}

TEST(Classification, OneLevelOrTheLevelOrderIsLevelBased) {
  const struct { std::size_t levels; float order; Classification expected; } cases[] = {
      {1, 1.0f, Classification::LevelBased},  // a single level, whatever the order
      {3, 2.9f, Classification::LevelBased},  // the order is truncated
      {3, 1.0f, Classification::ZoneBased},  // so is a NaN order, truncated to 0 (below)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classificationFor(c.levels, withMachiningOrder(c.order)), c.expected) << c.levels << " " << c.order;
  }
}

// The machining order, like every parameter read as a whole number, is
// truncated toward zero.
TEST(Classification, TruncationTowardZeroIsDefinedForEveryFloat) {
  EXPECT_EQ(truncateToInt32(2.9f), 2);
  EXPECT_EQ(truncateToInt32(-2.9f), -2);
  EXPECT_EQ(truncateToInt32(1e30f), INT32_MAX);  // infinity too
  EXPECT_EQ(truncateToInt32(-1e30f), INT32_MIN);
  EXPECT_EQ(truncateToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace pc
