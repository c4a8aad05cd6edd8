#include "pockets/uniform_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace pc {

namespace {

// A copy of the first `used` values in a block of `capacity`, or null.
std::unique_ptr<std::int32_t[]> regrow(const std::int32_t* values, std::int32_t used, std::int64_t capacity) {
  std::unique_ptr<std::int32_t[]> block(new (std::nothrow) std::int32_t[static_cast<std::size_t>(capacity)]);
  if (block && used > 0) std::copy(values, values + used, block.get());
  return block;
}

}  // namespace

bool UniformGrid::layOut(double xmin, double ymin, double xmax, double ymax, double cells) {
  cells = std::max(1.0, cells);
  // Roughly square cells: columns over rows as the width over the height.
  const double w = xmax - xmin;
  const double h = ymax - ymin;
  double gx = (w > 0.0 && h > 0.0) ? std::sqrt(cells * w / h) : (w > 0.0 ? cells : 1.0);
  gx = std::clamp(std::round(gx), 1.0, cells);
  const double gy = std::clamp(std::round(cells / gx), 1.0, cells);
  columns_ = static_cast<std::int32_t>(gx);
  rows_ = static_cast<std::int32_t>(gy);
  x0_ = xmin;
  y0_ = ymin;
  x1_ = xmax;
  y1_ = ymax;
  xScale_ = w > 0.0 ? gx / w : 0.0;
  yScale_ = h > 0.0 ? gy / h : 0.0;
  cellWidth_ = w > 0.0 ? w / gx : 0.0;
  cellHeight_ = h > 0.0 ? h / gy : 0.0;
  items_ = 0;
  const std::size_t n = cellCount();
  head_.reset(new (std::nothrow) std::int32_t[n]);
  tail_.reset(new (std::nothrow) std::int32_t[n]);
  count_.reset(new (std::nothrow) std::int32_t[n]());
  if (!head_ || !tail_ || !count_) {
    head_.reset();
    tail_.reset();
    count_.reset();
    columns_ = rows_ = 0;
    return false;
  }
  std::fill(head_.get(), head_.get() + n, -1);
  return true;
}

bool UniformGrid::reserveItems(std::int64_t needed) {
  if (needed <= itemCapacity_) return true;
  const std::int64_t capacity = std::max<std::int64_t>(needed, 2 * static_cast<std::int64_t>(itemCapacity_));
  if (capacity > std::numeric_limits<std::int32_t>::max()) return false;
  std::unique_ptr<std::int32_t[]> ids = regrow(id_.get(), items_, capacity);
  std::unique_ptr<std::int32_t[]> next = regrow(next_.get(), items_, capacity);
  if (!ids || !next) return false;
  id_ = std::move(ids);
  next_ = std::move(next);
  itemCapacity_ = static_cast<std::int32_t>(capacity);
  return true;
}

bool UniformGrid::file(std::int32_t id, std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1) {
  const std::int64_t cells = static_cast<std::int64_t>(c1 - c0 + 1) * (r1 - r0 + 1);
  if (!reserveItems(items_ + cells)) return false;
  for (std::int32_t r = r0; r <= r1; ++r) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      const std::size_t cell = cellAt(c, r);
      // At the end of the cell: ids filed in ascending order stay so, and
      // the sorts of the chain index's queries find them in order.
      id_[items_] = id;
      next_[items_] = -1;
      if (head_[cell] < 0) {
        head_[cell] = items_;
      } else {
        next_[tail_[cell]] = items_;
      }
      tail_[cell] = items_;
      ++count_[cell];
      ++items_;
    }
  }
  return true;
}

bool UniformGrid::fileSorted(const std::int32_t* ids, const std::int32_t* cells, std::int32_t n) {
  if (!reserveItems(items_ + static_cast<std::int64_t>(n))) return false;
  const std::size_t cellTotal = cellCount();
  for (std::int32_t k = 0; k < n; ++k) ++count_[cells[k]];
  // Each cell's run ends where the next one starts; filled from the back so
  // that the ids keep their given order within a cell.
  std::int32_t end = items_;
  for (std::size_t c = 0; c < cellTotal; ++c) head_[c] = end += count_[c];
  for (std::int32_t k = n - 1; k >= 0; --k) id_[--head_[cells[k]]] = ids[k];
  for (std::size_t c = 0; c < cellTotal; ++c) {
    if (count_[c] == 0) {
      head_[c] = -1;
      continue;
    }
    const std::int32_t last = head_[c] + count_[c] - 1;
    for (std::int32_t k = head_[c]; k < last; ++k) next_[k] = k + 1;
    next_[last] = -1;
    tail_[c] = last;
  }
  items_ += n;
  return true;
}

void UniformGrid::takeOut(std::size_t cell, std::int32_t id) {
  for (std::int32_t* link = &head_[cell]; *link >= 0; link = &next_[*link]) {
    if (id_[*link] == id) {
      const std::int32_t taken = *link;
      *link = next_[taken];
      if (tail_[cell] == taken) tail_[cell] = link == &head_[cell] ? -1 : static_cast<std::int32_t>(link - next_.get());
      --count_[cell];
      return;
    }
  }
}

}  // namespace pc
