// The uniform grid shared by the chain index and the nearest path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "pockets/uniform_grid.h"

namespace pc {
namespace {

using Ids = std::vector<std::int32_t>;

// The ids of a cell in the order the cell gives them.
Ids idsIn(const UniformGrid& grid, std::size_t cell) {
  Ids ids;
  grid.forEachIn(cell, [&](std::int32_t id) { ids.push_back(id); });
  return ids;
}

TEST(UniformGrid, CellsFollowTheShapeAndClampEverythingBeyondIt) {
  UniformGrid grid;
  // About 8 cells over a 4:1 rectangle: sqrt(32) rounds to 6 columns, 8 / 6
  // to one row.
  ASSERT_TRUE(grid.layOut(0, 0, 40, 10, 8));
  const std::pair<double, int> columns[] = {{-5, 0}, {6.66, 0}, {6.67, 1}, {40, 5}, {1e30, 5},
                                            {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& [x, column] : columns) EXPECT_EQ(grid.column(x), column) << x;
  // A flat rectangle has one row, every height in it.
  ASSERT_TRUE(grid.layOut(0, 5, 10, 5, 4));
  EXPECT_EQ(std::pair(grid.columns(), grid.rows()), std::pair(4, 1));
  EXPECT_EQ(std::pair(grid.row(-1e9), grid.row(1e9)), std::pair(0, 0));
  // Around a single point every coordinate is in the first cell.
  ASSERT_TRUE(grid.layOut(3, 3, 3, 3, 100));
  EXPECT_EQ(grid.cellOf(-7, 1e20), 0u);
}

TEST(UniformGrid, BoxesFiledInEveryCellTheyMeetAndPointsTakenOut) {
  UniformGrid grid;
  ASSERT_TRUE(grid.layOut(0, 0, 30, 30, 9));
  ASSERT_EQ(std::pair(grid.columns(), grid.rows()), std::pair(3, 3));
  ASSERT_TRUE(grid.file(7, 0, 1, 1, 2));  // columns 0-1, rows 1-2
  ASSERT_TRUE(grid.file(2, 1, 1, 1, 1));
  ASSERT_TRUE(grid.file(5, 1, 1, 1, 1));
  EXPECT_EQ(idsIn(grid, grid.cellAt(1, 1)), (Ids{7, 2, 5}));  // in filing order
  EXPECT_EQ(idsIn(grid, grid.cellAt(0, 2)), (Ids{7}));
  EXPECT_EQ(grid.countIn(grid.cellAt(2, 2)), 0);
  grid.takeOut(grid.cellAt(1, 1), 5);
  grid.takeOut(grid.cellAt(1, 1), 9);  // not there: nothing changes
  EXPECT_EQ(idsIn(grid, grid.cellAt(1, 1)), (Ids{7, 2}));
  // Filed all at once, each cell's ids keep their order.
  ASSERT_TRUE(grid.layOut(0, 0, 30, 30, 9));
  const std::int32_t ids[] = {10, 11, 12, 13, 14};
  const std::int32_t cells[] = {4, 0, 4, 8, 4};
  ASSERT_TRUE(grid.fileSorted(ids, cells, 5));
  const std::pair<std::size_t, Ids> filed[] = {{4, {10, 12, 14}}, {0, {11}}, {8, {13}}, {5, {}}};
  for (const auto& [cell, inCell] : filed) EXPECT_EQ(idsIn(grid, cell), inCell) << cell;
  // Laid out again, the grid is empty.
  ASSERT_TRUE(grid.layOut(0, 0, 30, 30, 9));
  EXPECT_TRUE(idsIn(grid, grid.cellAt(1, 1)).empty());
}

}  // namespace
}  // namespace pc
