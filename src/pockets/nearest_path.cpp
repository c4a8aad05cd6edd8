#include "pockets/nearest_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "pockets/uniform_grid.h"

namespace pc {

namespace {

// Squared distance between two centroids, widened to double.
inline double squaredDistance(const Point& a, double cx, double cy) {
  const double dx = static_cast<double>(a.x) - cx;
  const double dy = static_cast<double>(a.y) - cy;
  return dx * dx + dy * dy;
}

template <typename T>
std::unique_ptr<T[]> block(std::size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[std::max<std::size_t>(n, 1)]);
}

// The points not yet taken, filed by cell. Points are named by their index
// in the initial order (id).
struct PointFiling {
  UniformGrid grid;
  double margin = 0.0;  // how far a cell boundary may be off through rounding
  std::unique_ptr<std::int32_t[]> cells;  // scratch: the cell of each point filed

  // Files the points of ids[0 .. n-1] in a fresh grid of about one cell per
  // two points; false when memory is short.
  bool build(const Point* points, const std::int32_t* ids, std::int32_t n) {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = xmin;
    double xmax = -xmin;
    double ymax = -xmin;
    for (std::int32_t k = 0; k < n; ++k) {
      const Point& p = points[ids[k]];
      xmin = std::min(xmin, static_cast<double>(p.x));
      xmax = std::max(xmax, static_cast<double>(p.x));
      ymin = std::min(ymin, static_cast<double>(p.y));
      ymax = std::max(ymax, static_cast<double>(p.y));
    }
    // Cell boundaries are known up to rounding far below this.
    margin = 1e-9 * (std::fabs(xmin) + std::fabs(ymin) + (xmax - xmin) + (ymax - ymin));
    if (!grid.layOut(xmin, ymin, xmax, ymax, n / 2.0)) return false;
    // The first build is the biggest: its scratch serves every later one.
    if (!cells) cells.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(std::max(n, 1))]);
    if (!cells) return false;
    for (std::int32_t k = 0; k < n; ++k) {
      const Point& p = points[ids[k]];
      cells[k] = static_cast<std::int32_t>(grid.cellOf(p.x, p.y));
    }
    return grid.fileSorted(ids, cells.get(), n);
  }

  void remove(const Point* points, std::int32_t id) { grid.takeOut(grid.cellOf(points[id].x, points[id].y), id); }

  // The filed id nearest to q, the lowest current index among equally near
  // ones: rings of cells around q's cell until no cell beyond can hold a
  // nearer point.
  template <typename PosOf>
  std::int32_t nearest(const Point* points, const Point& q, PosOf posOf) const {
    const double qx = q.x;
    const double qy = q.y;
    const std::int32_t gx = grid.columns();
    const std::int32_t gy = grid.rows();
    const std::int32_t qcx = grid.column(qx);
    const std::int32_t qcy = grid.row(qy);
    const std::int32_t maxRing = std::max(std::max(qcx, gx - 1 - qcx), std::max(qcy, gy - 1 - qcy));
    std::int32_t best = -1;
    std::int32_t bestPos = 0;
    double bestDistance = 0.0;
    auto consider = [&](std::int32_t cx, std::int32_t cy) {
      grid.forEachIn(grid.cellAt(cx, cy), [&](std::int32_t id) {
        const double d = squaredDistance(points[id], qx, qy);
        const std::int32_t pos = posOf(id);
        if (best < 0 || d < bestDistance || (d == bestDistance && pos < bestPos)) {
          best = id;
          bestPos = pos;
          bestDistance = d;
        }
      });
    };
    for (std::int32_t r = 0; r <= maxRing; ++r) {
      const std::int32_t xa = qcx - r;
      const std::int32_t xb = qcx + r;
      const std::int32_t ya = qcy - r;
      const std::int32_t yb = qcy + r;
      for (std::int32_t cx = std::max(xa, 0); cx <= std::min(xb, gx - 1); ++cx) {
        if (ya >= 0) consider(cx, ya);
        if (yb < gy && yb != ya) consider(cx, yb);
      }
      for (std::int32_t cy = std::max(ya + 1, 0); cy <= std::min(yb - 1, gy - 1); ++cy) {
        if (xa >= 0) consider(xa, cy);
        if (xb < gx && xb != xa) consider(xb, cy);
      }
      if (best < 0) continue;
      // Points outside the cells seen so far are at least `reach` away.
      double reach = std::numeric_limits<double>::infinity();
      if (xa > 0) reach = std::min(reach, qx - grid.columnStart(xa));
      if (xb < gx - 1) reach = std::min(reach, grid.columnStart(xb + 1) - qx);
      if (ya > 0) reach = std::min(reach, qy - grid.rowStart(ya));
      if (yb < gy - 1) reach = std::min(reach, grid.rowStart(yb + 1) - qy);
      reach -= margin;
      if (reach > 0.0 && reach * reach > bestDistance * (1.0 + 1e-9)) break;
    }
    return best;
  }
};

}  // namespace

void moveLeftmostFirst(Pocket** pockets, Point* centroids, std::int32_t count) {
  std::int32_t start = 0;
  for (std::int32_t i = 1; i < count; ++i) {
    if (centroids[i].x < centroids[start].x) start = i;
  }
  if (start != 0) {
    std::swap(pockets[0], pockets[start]);
    std::swap(centroids[0], centroids[start]);
  }
}

void nearestPathByScan(Pocket** pockets, Point* c, std::int32_t count) {
  for (std::int32_t i = 1; i < count; ++i) {
    const double cx = c[i - 1].x;
    const double cy = c[i - 1].y;
    std::int32_t nearest = i;
    double nearestDistance = squaredDistance(c[i], cx, cy);
    for (std::int32_t j = i + 1; j < count; ++j) {
      const double d = squaredDistance(c[j], cx, cy);
      if (d < nearestDistance) {
        nearest = j;
        nearestDistance = d;
      }
    }
    if (nearest != i) {
      std::swap(pockets[i], pockets[nearest]);
      std::swap(c[i], c[nearest]);
    }
  }
}

bool nearestPathByGrid(Pocket** pockets, Point* c, std::int32_t count) {
  if (count < 2) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    // Distances must be plain numbers for the skipping to be safe.
    if (!(std::fabs(c[i].x) < 1e15f) || !(std::fabs(c[i].y) < 1e15f)) return false;
  }
  const auto n = static_cast<std::size_t>(count);
  std::unique_ptr<Point[]> points = block<Point>(n);
  std::unique_ptr<Pocket*[]> owners = block<Pocket*>(n);
  std::unique_ptr<std::int32_t[]> idAt = block<std::int32_t>(n);
  std::unique_ptr<std::int32_t[]> posOf = block<std::int32_t>(n);
  PointFiling filing;
  if (!points || !owners || !idAt || !posOf) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    points[i] = c[i];
    owners[i] = pockets[i];
    idAt[i] = i;
    posOf[i] = i;
  }
  if (!filing.build(points.get(), idAt.get() + 1, count - 1)) return false;

  auto position = [&posOf](std::int32_t id) { return posOf[id]; };
  for (std::int32_t i = 1; i < count; ++i) {
    // Fewer live points than cells: a smaller grid keeps the searches short.
    const std::int32_t live = count - i;
    if (live >= 64 && static_cast<std::size_t>(live) * 4 < filing.grid.cellCount()) {
      if (!filing.build(points.get(), idAt.get() + i, live)) return false;
    }
    const std::int32_t winner = filing.nearest(points.get(), points[idAt[i - 1]], position);
    filing.remove(points.get(), winner);
    const std::int32_t from = posOf[winner];
    if (from != i) {
      const std::int32_t displaced = idAt[i];
      idAt[i] = winner;
      idAt[from] = displaced;
      posOf[winner] = i;
      posOf[displaced] = from;
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    pockets[i] = owners[idAt[i]];
    c[i] = points[idAt[i]];
  }
  return true;
}

}  // namespace pc
