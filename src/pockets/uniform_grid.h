// UniformGrid: equal cells over a rectangle of the plane, about as many as
// asked for and roughly square, each listing the ids filed in it. The chain
// index files boxes in it (an id in every cell its box meets), the nearest
// path files points (one cell each, taken out as the path passes them).
// Cell coordinates are monotone in x and y and clamped to the grid, so
// whatever lies beyond the rectangle lands in a border cell and is still
// found by a query over the cells it would meet. The order of the ids in a
// cell is not part of any answer: every user sorts or ranks what it collects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pc {

class UniformGrid {
 public:
  // Lays the grid over [xmin, xmax] x [ymin, ymax] (finite, min <= max) with
  // about `cells` cells (at least one), empty. False when memory is short;
  // the grid then holds nothing and must not be used.
  bool layOut(double xmin, double ymin, double xmax, double ymax, double cells);

  std::int32_t columns() const { return columns_; }
  std::int32_t rows() const { return rows_; }
  std::size_t cellCount() const { return static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_); }
  double xmin() const { return x0_; }
  double ymin() const { return y0_; }
  double xmax() const { return x1_; }
  double ymax() const { return y1_; }

  std::int32_t column(double x) const { return clamped((x - x0_) * xScale_, columns_); }
  std::int32_t row(double y) const { return clamped((y - y0_) * yScale_, rows_); }
  std::size_t cellAt(std::int32_t column, std::int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }
  std::size_t cellOf(double x, double y) const { return cellAt(column(x), row(y)); }
  // Where column c and row r start (a zero-sized side has every cell at its start).
  double columnStart(std::int32_t c) const { return x0_ + c * cellWidth_; }
  double rowStart(std::int32_t r) const { return y0_ + r * cellHeight_; }

  // Files `id` in every cell of columns c0..c1 and rows r0..r1 (in range,
  // c0 <= c1, r0 <= r1). False, with nothing filed, when memory is short.
  bool file(std::int32_t id, std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1);

  // On a grid just laid out: files ids[k] in cell cells[k] for every k, the
  // ids of a cell side by side so that reading a cell runs through memory in
  // order. False, with nothing filed, when memory is short.
  bool fileSorted(const std::int32_t* ids, const std::int32_t* cells, std::int32_t n);

  // Takes one filing of `id` out of `cell`; nothing when it is not there.
  void takeOut(std::size_t cell, std::int32_t id);

  // Number of ids filed in the cell.
  std::int32_t countIn(std::size_t cell) const { return count_[cell]; }

  // Calls visit(id) for every id filed in the cell.
  template <typename Visit>
  void forEachIn(std::size_t cell, Visit visit) const {
    for (std::int32_t k = head_[cell]; k >= 0; k = next_[k]) visit(id_[k]);
  }

 private:
  static std::int32_t clamped(double t, std::int32_t cells) {
    if (!(t > 0.0)) return 0;
    if (t >= static_cast<double>(cells)) return cells - 1;
    return static_cast<std::int32_t>(t);
  }
  bool reserveItems(std::int64_t needed);

  double x0_ = 0.0, y0_ = 0.0, x1_ = 0.0, y1_ = 0.0;
  double xScale_ = 0.0, yScale_ = 0.0;  // cells per unit; 0 on a zero-sized side
  double cellWidth_ = 0.0, cellHeight_ = 0.0;
  std::int32_t columns_ = 0, rows_ = 0;
  // Per cell: its first and last item (-1 when empty) and its number of items; per
  // item: the id it files and the cell's next item (-1 at the end).
  std::unique_ptr<std::int32_t[]> head_, tail_, count_;
  std::unique_ptr<std::int32_t[]> id_, next_;
  std::int32_t items_ = 0;
  std::int32_t itemCapacity_ = 0;
};

}  // namespace pc
