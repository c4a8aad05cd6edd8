/*
 * Checks that the queue pops in push order, that clearAll empties it, and that refilling after
 * clearing uses no more than four cells.
 */
#include <gtest/gtest.h>

#include "pockets/recycling_queue.h"

namespace pc {
namespace {

TEST(RecyclingQueue, IsFifoAndReusesCells) {
  RecyclingQueue<int> q;
  for (int i = 0; i < 4; ++i) q.push(i);
  EXPECT_EQ(q.pop().value(), 0);
  q.clearAll();
  EXPECT_EQ(q.count(), 0);
  EXPECT_FALSE(q.pop().has_value());
  for (int i = 0; i < 4; ++i) q.push(10 + i);
  EXPECT_EQ(q.allocatedCells(), 4);
  EXPECT_EQ(q.pop().value(), 10);
}

}  // namespace
}  // namespace pc
