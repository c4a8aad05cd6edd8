#include "level_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <tuple>

#include "exact_geometry.h"

namespace pc::inspect {

namespace {

struct Edge {
  float xlo, xhi, ylo, yhi;
  std::int32_t contour;
  std::int32_t index;  // edge k joins points k and k + 1
};

// The point kept for a pair of contours does not depend on the order in
// which the cells are visited: the nearest approach for Near, the lowest
// point (x, then y) for Cross and Touch.
void record(ContactMap& found, std::int32_t a, std::int32_t b, ContactKind kind, double x, double y, double d) {
  if (a > b) std::swap(a, b);
  Contact& c = found[{a, b, static_cast<int>(kind)}];
  const bool better = c.count == 0 ||
                      (kind == ContactKind::Near ? std::tie(d, x, y) < std::tie(c.distance, c.x, c.y)
                                                 : std::tie(x, y) < std::tie(c.x, c.y));
  if (better) {
    c.x = x;
    c.y = y;
    c.distance = d;
  }
  ++c.count;
}

// A uniform grid over the level. Every edge is filed in each cell that its
// box, grown by the margin, overlaps; a pair of edges is tested in the one
// cell that holds the lower corner of the overlap of their grown boxes, so
// each pair is tested once however many cells the two share.
struct Grid {
  double x0 = 0.0, y0 = 0.0, cell = 1.0;
  std::int64_t nx = 1, ny = 1;

  std::int64_t column(double x) const { return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - x0) / cell)), 0, nx - 1); }
  std::int64_t row(double y) const { return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - y0) / cell)), 0, ny - 1); }
};

Grid gridFor(const std::vector<Edge>& edges, double margin) {
  double x0 = edges.front().xlo, x1 = edges.front().xhi, y0 = edges.front().ylo, y1 = edges.front().yhi;
  double span = 0.0;
  for (const Edge& e : edges) {
    x0 = std::min<double>(x0, e.xlo);
    x1 = std::max<double>(x1, e.xhi);
    y0 = std::min<double>(y0, e.ylo);
    y1 = std::max<double>(y1, e.yhi);
    span += std::max<double>(e.xhi - e.xlo, e.yhi - e.ylo);
  }
  const double n = static_cast<double>(edges.size());
  const double width = x1 - x0 + 2.0 * margin, height = y1 - y0 + 2.0 * margin;
  // About two edges to a cell, and no cell smaller than a typical edge, which
  // would file most edges several times.
  double cell = std::sqrt(width * height * 2.0 / n);
  cell = std::max({cell, span / n, std::max(width, height) / 4096.0, 4.0 * margin, 1e-9});
  Grid g;
  g.x0 = x0 - margin;
  g.y0 = y0 - margin;
  g.cell = cell;
  g.nx = static_cast<std::int64_t>(width / cell) + 1;
  g.ny = static_cast<std::int64_t>(height / cell) + 1;
  return g;
}

// The pairs of one cell: a sweep along x over its edges.
void sweepCell(std::span<const std::vector<Point>> rings, const std::vector<Edge>& edges, std::vector<std::uint32_t>& cell,
               const Grid& grid, std::int64_t cx, std::int64_t cy, double nearDistance, ContactMap& found,
               std::vector<std::uint32_t>& active) {
  std::sort(cell.begin(), cell.end(), [&](std::uint32_t l, std::uint32_t r) {
    const Edge& a = edges[l];
    const Edge& b = edges[r];
    return a.xlo != b.xlo ? a.xlo < b.xlo : a.contour != b.contour ? a.contour < b.contour : a.index < b.index;
  });
  active.clear();
  for (const std::uint32_t i : cell) {
    const Edge& s = edges[i];
    const auto& rs = rings[static_cast<std::size_t>(s.contour)];
    const Point a = rs[static_cast<std::size_t>(s.index)], b = rs[static_cast<std::size_t>(s.index) + 1];
    std::size_t kept = 0;
    for (const std::uint32_t j : active) {
      const Edge& t = edges[j];
      if (static_cast<double>(t.xhi) + nearDistance < s.xlo) continue;  // behind the sweep for good
      active[kept++] = j;
      if (static_cast<double>(t.ylo) > static_cast<double>(s.yhi) + nearDistance ||
          static_cast<double>(s.ylo) > static_cast<double>(t.yhi) + nearDistance) {
        continue;
      }
      if (grid.column(std::max<double>(s.xlo, t.xlo) - nearDistance) != cx ||
          grid.row(std::max<double>(s.ylo, t.ylo) - nearDistance) != cy) {
        continue;  // tested in another cell
      }
      const bool same = t.contour == s.contour;
      const auto last = static_cast<std::int32_t>(rs.size()) - 2;  // index of the closing edge
      if (same && (std::abs(t.index - s.index) == 1 || (std::min(t.index, s.index) == 0 &&
                                                          std::max(t.index, s.index) == last))) {
        continue;  // neighbours along the contour share their point
      }
      const auto& rt = rings[static_cast<std::size_t>(t.contour)];
      const Point c = rt[static_cast<std::size_t>(t.index)], d = rt[static_cast<std::size_t>(t.index) + 1];
      const SegmentContact contact = segmentContact(a, b, c, d);
      if (contact == SegmentContact::Cross) {
        // Where they cross, for the report.
        const double rx = static_cast<double>(b.x) - a.x, ry = static_cast<double>(b.y) - a.y;
        const double sx = static_cast<double>(d.x) - c.x, sy = static_cast<double>(d.y) - c.y;
        const double den = rx * sy - ry * sx;
        const double u = den != 0.0 ? ((c.x - static_cast<double>(a.x)) * sy - (c.y - static_cast<double>(a.y)) * sx) / den : 0.0;
        record(found, s.contour, t.contour, ContactKind::Cross, a.x + u * rx, a.y + u * ry, 0.0);
      } else if (contact == SegmentContact::Touch) {
        record(found, s.contour, t.contour, ContactKind::Touch, a.x, a.y, 0.0);
      } else if (!same) {
        const double dist = segmentDistance(a, b, c, d);
        if (dist < nearDistance) record(found, s.contour, t.contour, ContactKind::Near, a.x, a.y, dist);
      }
    }
    active.resize(kept);
    active.push_back(i);
  }
}

}  // namespace

ContactMap sweepLevel(std::span<const std::vector<Point>> rings, double nearDistance) {
  std::vector<Edge> edges;
  std::size_t total = 0;
  for (const auto& r : rings) total += r.size();
  edges.reserve(total);
  for (std::size_t c = 0; c < rings.size(); ++c) {
    const auto& r = rings[c];
    for (std::size_t k = 0; k + 1 < r.size(); ++k) {
      const Point a = r[k], b = r[k + 1];
      if (a.x == b.x && a.y == b.y) continue;  // no edge
      edges.push_back(Edge{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y),
                           static_cast<std::int32_t>(c), static_cast<std::int32_t>(k)});
    }
  }
  ContactMap found;
  if (edges.empty()) return found;
  Grid grid = gridFor(edges, nearDistance);
  // Long slanted edges fill the cells of their whole box; when they would be
  // filed too often, one cell (a plain sweep) serves better.
  std::int64_t filings = 0;
  for (const Edge& e : edges) {
    filings += (grid.column(e.xhi + nearDistance) - grid.column(e.xlo - nearDistance) + 1) *
               (grid.row(e.yhi + nearDistance) - grid.row(e.ylo - nearDistance) + 1);
  }
  if (filings > 16 * static_cast<std::int64_t>(edges.size()) + 1024) grid.nx = grid.ny = 1;

  // The cells' edge lists in one array: counted, then filled.
  const std::size_t cells = static_cast<std::size_t>(grid.nx * grid.ny);
  std::vector<std::uint64_t> start(cells + 1, 0);
  auto forEachCell = [&](const Edge& e, auto&& visit) {
    const std::int64_t c0 = grid.column(e.xlo - nearDistance), c1 = grid.column(e.xhi + nearDistance);
    const std::int64_t r0 = grid.row(e.ylo - nearDistance), r1 = grid.row(e.yhi + nearDistance);
    for (std::int64_t r = r0; r <= r1; ++r) {
      for (std::int64_t c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * grid.nx + c));
    }
  };
  for (const Edge& e : edges) forEachCell(e, [&](std::size_t k) { ++start[k + 1]; });
  for (std::size_t k = 0; k < cells; ++k) start[k + 1] += start[k];
  std::vector<std::uint32_t> filed(start[cells]);
  {
    std::vector<std::uint64_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      forEachCell(edges[i], [&](std::size_t k) { filed[next[k]++] = static_cast<std::uint32_t>(i); });
    }
  }

  std::vector<std::uint32_t> cell, active;
  for (std::int64_t cy = 0; cy < grid.ny; ++cy) {
    for (std::int64_t cx = 0; cx < grid.nx; ++cx) {
      const std::size_t k = static_cast<std::size_t>(cy * grid.nx + cx);
      if (start[k + 1] - start[k] < 2) continue;
      cell.assign(filed.begin() + static_cast<std::ptrdiff_t>(start[k]), filed.begin() + static_cast<std::ptrdiff_t>(start[k + 1]));
      sweepCell(rings, edges, cell, grid, cx, cy, nearDistance, found, active);
    }
  }
  return found;
}

}  // namespace pc::inspect
