#include "pockets/chain_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "pockets/level_tree.h"
#include "pockets/model_allocation.h"
#include "pockets/uniform_grid.h"

namespace pc {

namespace {

// Chains shorter than this are scanned entry by entry.
constexpr std::int32_t kGridMinimum = 64;
// A box spread over more cells than this is kept in the overflow list.
constexpr std::int32_t kMaxCellsPerEntry = 16;

}  // namespace

// The entries' boxes filed in a uniform grid (an entry in every cell its box
// meets), with the boxes spread over too many cells, or not finite, kept in
// an overflow list. A replaced entry is filed again under its new box (its
// old cells may keep it: the queries test every box exactly and sort what
// they collect). Entries beyond the bounds of the build only crowd border
// cells; they are counted so that the grid is made again when many do.
struct ChainIndex::Filing {
  UniformGrid grid;
  std::int32_t outside = 0;  // entries added beyond the bounds of the build
  std::unique_ptr<std::int32_t[]> overflow;
  std::int32_t overflowCount = 0;
  std::int32_t overflowCapacity = 0;

  static std::unique_ptr<Filing> build(const ChainEntry* entries, std::int32_t n);
  bool add(const ChainEntry& e, std::int32_t index);
};

namespace {

bool finiteBox(const ChainEntry& e) {
  return std::isfinite(e.xmin) && std::isfinite(e.xmax) && std::isfinite(e.ymin) && std::isfinite(e.ymax);
}

}  // namespace

bool ChainIndex::Filing::add(const ChainEntry& e, std::int32_t index) {
  std::int32_t cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
  bool spread = !finiteBox(e);
  if (!spread) {
    if (e.xmin < grid.xmin() || e.xmax > grid.xmax() || e.ymin < grid.ymin() || e.ymax > grid.ymax()) ++outside;
    cx0 = grid.column(e.xmin);
    cx1 = grid.column(e.xmax);
    cy0 = grid.row(e.ymin);
    cy1 = grid.row(e.ymax);
    spread = static_cast<std::int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerEntry;
  }
  if (!spread) return grid.file(index, cx0, cy0, cx1, cy1);
  if (overflowCount == overflowCapacity) {
    const std::int64_t capacity = std::max<std::int64_t>(16, 2 * static_cast<std::int64_t>(overflowCapacity));
    if (capacity > std::numeric_limits<std::int32_t>::max()) return false;
    std::unique_ptr<std::int32_t[]> block(new (std::nothrow) std::int32_t[static_cast<std::size_t>(capacity)]);
    if (!block) return false;
    std::copy(overflow.get(), overflow.get() + overflowCount, block.get());
    overflow = std::move(block);
    overflowCapacity = static_cast<std::int32_t>(capacity);
  }
  overflow[overflowCount++] = index;
  return true;
}

std::unique_ptr<ChainIndex::Filing> ChainIndex::Filing::build(const ChainEntry* entries, std::int32_t n) {
  double xmin = std::numeric_limits<double>::infinity();
  double ymin = xmin;
  double xmax = -xmin;
  double ymax = -xmin;
  for (std::int32_t i = 0; i < n; ++i) {
    const ChainEntry& e = entries[i];
    if (!finiteBox(e)) continue;  // such boxes go to the overflow list
    xmin = std::min(xmin, static_cast<double>(e.xmin));
    xmax = std::max(xmax, static_cast<double>(e.xmax));
    ymin = std::min(ymin, static_cast<double>(e.ymin));
    ymax = std::max(ymax, static_cast<double>(e.ymax));
  }
  if (!(xmax >= xmin) || !(ymax >= ymin)) return nullptr;
  std::unique_ptr<Filing> f(new (std::nothrow) Filing);
  // About one entry per cell for the chain doubled.
  if (!f || !f->grid.layOut(xmin, ymin, xmax, ymax, static_cast<double>(n))) return nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!f->add(entries[i], i)) return nullptr;
  }
  f->outside = 0;
  return f;
}

ChainIndex::ChainIndex() = default;
ChainIndex::~ChainIndex() = default;

void ChainIndex::append(ContourNode* node) {
  if (size_ == capacity_) {
    if (capacity_ > std::numeric_limits<std::int32_t>::max() / 2) modelAllocationFailure();
    const std::int32_t grown = std::max<std::int32_t>(16, capacity_ * 2);
    std::unique_ptr<ChainEntry[]> block =
        makeBlockOrReport<ChainEntry>(kPocketModelSource, static_cast<std::size_t>(grown));
    std::copy(entries_.get(), entries_.get() + size_, block.get());
    entries_ = std::move(block);
    capacity_ = grown;
  }
  const ZContour& c = *node->contour;
  entries_[size_] = ChainEntry{c.xmin, c.xmax, c.ymin, c.ymax, node};
  // A grid that cannot take the entry is dropped: scans then read every entry.
  if (filing_ && !filing_->add(entries_[size_], size_)) filing_.reset();
  ++size_;
}

void ChainIndex::replace(std::int32_t i, ContourNode* node) {
  const ZContour& c = *node->contour;
  entries_[i] = ChainEntry{c.xmin, c.xmax, c.ymin, c.ymax, node};
  if (filing_ && !filing_->add(entries_[i], i)) filing_.reset();
}

void ChainIndex::remove(const std::int32_t* indices, std::int32_t count) {
  if (count <= 0) return;
  std::int32_t write = indices[0];
  std::int32_t next = 0;
  for (std::int32_t read = indices[0]; read < size_; ++read) {
    if (next < count && indices[next] == read) {
      ++next;
    } else {
      entries_[write++] = entries_[read];
    }
  }
  size_ = write;
  // Indices moved: the grid is made again on the next query.
  filing_.reset();
  gridded_ = 0;
}

std::unique_ptr<ChainIndex> ChainIndex::fromLinks(ContourNode* head) {
  std::unique_ptr<ChainIndex> index = makeOrReport<ChainIndex>(kPocketModelSource);
  for (ContourNode* node = head; node != nullptr; node = node->nextSibling) index->append(node);
  return index;
}

// The grid is made again, finer, each time the chain has doubled since it
// was made, and wider when many new entries fell beyond its bounds (they
// crowd its border cells); in between, new entries are added to its cells.
void ChainIndex::refreshGrid() {
  if (size_ < kGridMinimum) return;
  const bool grown = gridded_ == 0 || size_ >= 2 * gridded_;
  const bool crowded = filing_ && filing_->outside > gridded_ / 4 + 8;
  if (!grown && !crowded) return;
  filing_ = Filing::build(entries_.get(), size_);
  gridded_ = size_;
}

bool ChainIndex::reserveScratch(std::int64_t n) {
  if (n <= scratchCapacity_) return true;
  const std::int64_t grown = std::max<std::int64_t>(n, 2 * scratchCapacity_);
  if (grown > std::numeric_limits<std::int32_t>::max()) return false;
  scratch_.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(grown)]);
  scratchCapacity_ = scratch_ ? grown : 0;
  return scratch_ != nullptr;
}

std::int32_t ChainIndex::candidatesNotApart(const ZContour& c) {
  refreshGrid();
  if (!filing_ || !std::isfinite(c.xmin) || !std::isfinite(c.xmax) || !std::isfinite(c.ymin) ||
      !std::isfinite(c.ymax)) {
    return -1;
  }
  const Filing& f = *filing_;
  const UniformGrid& g = f.grid;
  const std::int32_t cx0 = g.column(c.xmin);
  const std::int32_t cx1 = g.column(c.xmax);
  const std::int32_t cy0 = g.row(c.ymin);
  const std::int32_t cy1 = g.row(c.ymax);
  // A box over much of the grid is cheaper to answer by a plain scan.
  if (static_cast<std::int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) * 2 > size_) return -1;
  std::int64_t bound = f.overflowCount;
  for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
    for (std::int32_t cx = cx0; cx <= cx1; ++cx) bound += g.countIn(g.cellAt(cx, cy));
  }
  if (bound * 2 > size_ || !reserveScratch(bound)) return -1;
  std::int32_t n = 0;
  std::int32_t* scratch = scratch_.get();
  for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
    for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
      g.forEachIn(g.cellAt(cx, cy), [&](std::int32_t id) { scratch[n++] = id; });
    }
  }
  for (std::int32_t k = 0; k < f.overflowCount; ++k) scratch[n++] = f.overflow[k];
  std::sort(scratch, scratch + n);
  return static_cast<std::int32_t>(std::unique(scratch, scratch + n) - scratch);
}

std::int32_t ChainIndex::candidatesHolding(Point p) {
  refreshGrid();
  // No contour holds an undefined point: the point test finds no crossing.
  if (std::isnan(p.x) || std::isnan(p.y)) return 0;
  if (!filing_) return -1;
  const Filing& f = *filing_;
  const UniformGrid& g = f.grid;
  const std::size_t cell = g.cellOf(p.x, p.y);
  const std::int64_t bound = g.countIn(cell) + f.overflowCount;
  if (bound * 2 > size_ || !reserveScratch(bound)) return -1;
  std::int32_t n = 0;
  std::int32_t* scratch = scratch_.get();
  g.forEachIn(cell, [&](std::int32_t id) { scratch[n++] = id; });
  for (std::int32_t k = 0; k < f.overflowCount; ++k) scratch[n++] = f.overflow[k];
  std::sort(scratch, scratch + n);
  return static_cast<std::int32_t>(std::unique(scratch, scratch + n) - scratch);
}

}  // namespace pc
