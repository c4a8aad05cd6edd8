/*
 * Finds, for each closed ring of one level, how many other rings contain it and which of them is
 * its nearest container, or -1 when there is none. programNesting reads depth and parent off the
 * tree that addContourToLevel builds. exactNesting tests the first vertex of each ring against the
 * other rings' edges, looked up through a RowIndex of horizontal bands, and takes the
 * smallest-area container as the parent. Both expect each ring to repeat its first point at the
 * end, because edges run from point k to point k + 1.
 */
#include "nesting.h"

#include <algorithm>
#include <cmath>

#include "contours/zcontour.h"
#include "exact_geometry.h"
#include "pocket_files.h"
#include "pockets/level_tree.h"

namespace pc::inspect {

std::vector<Nesting> programNesting(std::span<const std::vector<Point>> rings, float z) {
  // fill is given pointers into these copies, and the copies live until the tree has been read.
  std::vector<std::vector<Point>> copies(rings.begin(), rings.end());
  // Sized once and never grown, because the tree points at these contours and each node's index is
  // found below by subtracting contours.data() from its contour pointer.
  std::vector<ZContour> contours(rings.size());
  ZLevel level;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    fill(contours[i], copies[i].data(), static_cast<std::int32_t>(copies[i].size()), z);
    addContourToLevel(level, &contours[i]);
  }
  std::vector<Nesting> result(rings.size());
  // Depth-first over the tree, without recursion: a level may nest deeply.
  std::vector<std::pair<const ContourNode*, std::int32_t>> stack;
  // Top-level rings have no parent and depth 0; each child is pushed with one more than its
  // parent's depth.
  for (const ContourNode* n = level.root; n != nullptr; n = n->nextSibling) stack.emplace_back(n, 0);
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    const auto index = static_cast<std::size_t>(node->contour - contours.data());
    result[index].depth = depth;
    result[index].parent =
        node->parent != nullptr ? static_cast<std::int32_t>(node->parent->contour - contours.data()) : -1;
    for (const ContourNode* c = node->firstChild; c != nullptr; c = c->nextSibling) stack.emplace_back(c, depth + 1);
  }
  return result;
}

namespace {

// Shoelace sum over the explicit edges, taken relative to the first vertex to keep the products
// small. For the closed unit square (0,0),(1,0),(1,1),(0,1),(0,0) the terms are 0, 1, 1 and 0, so
// the area is 1. The ring must not be empty.
double absoluteArea(const std::vector<Point>& ring) {
  double twice = 0.0;
  const double x0 = ring[0].x, y0 = ring[0].y;
  for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
    twice += (ring[k].x - x0) * (static_cast<double>(ring[k + 1].y) - y0) -
             (ring[k].y - y0) * (static_cast<double>(ring[k + 1].x) - x0);
  }
  return std::fabs(twice / 2.0);
}

// The edges of the level in horizontal rows, so that the containers of a
// point are found by looking only at the edges of its row.
struct RowIndex {
  double y0 = 0.0, height = 1.0;
  std::size_t rows = 1;
  std::vector<std::size_t> start;  // rows + 1 entries
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;  // (contour, edge)

  std::size_t rowOf(double y) const {
    const double r = std::floor((y - y0) / height);
    return static_cast<std::size_t>(std::clamp(r, 0.0, static_cast<double>(rows - 1)));
  }

  // The row count grows with the square root of the point count and stays between 1 and 4096, so
  // 10000 points give 100 rows. When every y is equal, the height falls back to 1 so that rowOf
  // never divides by zero.
  explicit RowIndex(std::span<const std::vector<Point>> rings) {
    double lo = INFINITY, hi = -INFINITY;
    std::size_t total = 0;
    for (const auto& r : rings) {
      for (const Point& p : r) {
        lo = std::min(lo, static_cast<double>(p.y));
        hi = std::max(hi, static_cast<double>(p.y));
      }
      total += r.size();
    }
    rows = std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(static_cast<double>(total))), 1, 4096);
    y0 = lo;
    height = hi > lo ? (hi - lo) / static_cast<double>(rows) : 1.0;
    std::vector<std::size_t> counts(rows + 1, 0);
    auto each = [&](auto&& visit) {
      for (std::size_t c = 0; c < rings.size(); ++c) {
        for (std::size_t k = 0; k + 1 < rings[c].size(); ++k) {
          const double a = rings[c][k].y, b = rings[c][k + 1].y;
          // An edge is listed in every row its y range touches, so any edge that crosses the
          // horizontal line through a point is found in that point's row.
          for (std::size_t row = rowOf(std::min(a, b)); row <= rowOf(std::max(a, b)); ++row) visit(row, c, k);
        }
      }
    };
    // The counting pass shifts each count one slot up. The running sum then turns the counts into
    // start offsets, and the second pass uses them as insertion cursors.
    each([&](std::size_t row, std::size_t, std::size_t) { ++counts[row + 1]; });
    for (std::size_t r = 0; r < rows; ++r) counts[r + 1] += counts[r];
    start = counts;
    edges.resize(counts[rows]);
    each([&](std::size_t row, std::size_t c, std::size_t k) {
      edges[counts[row]++] = {static_cast<std::int32_t>(c), static_cast<std::int32_t>(k)};
    });
  }
};

}  // namespace

std::vector<Nesting> exactNesting(std::span<const std::vector<Point>> rings) {
  const std::size_t n = rings.size();
  std::vector<Nesting> result(n);
  if (n == 0) return result;
  const RowIndex index(rings);
  std::vector<double> area(n);
  for (std::size_t i = 0; i < n; ++i) area[i] = absoluteArea(rings[i]);
  std::vector<std::uint8_t> parity(n, 0), boundary(n, 0), listed(n, 0);
  std::vector<std::int32_t> touched;
  std::vector<std::vector<std::int32_t>> containers(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point v = rings[i][0];
    const std::size_t row = index.rowOf(v.y);
    touched.clear();
    for (std::size_t e = index.start[row]; e < index.start[row + 1]; ++e) {
      const auto [c, k] = index.edges[e];
      if (static_cast<std::size_t>(c) == i) continue;
      const Point a = rings[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
      const Point b = rings[static_cast<std::size_t>(c)][static_cast<std::size_t>(k) + 1];
      const bool aAbove = a.y > v.y, bAbove = b.y > v.y;
      bool onEdge = false, crosses = false;
      // An edge that straddles y = v.y, where "above" means strictly above, counts as a crossing
      // only when v lies on the side that matches the edge's direction, so the count is that of a
      // one-sided ray. A zero orientation puts v on the edge.
      if (aAbove != bAbove) {
        const int o = orientation(a, b, v);
        onEdge = o == 0;
        crosses = (bAbove && o > 0) || (aAbove && o < 0);
      } else if (a.y == v.y && ((b.y == v.y && std::min(a.x, b.x) <= v.x && v.x <= std::max(a.x, b.x)) || a.x == v.x)) {
        onEdge = true;
      }
      if (!onEdge && !crosses) continue;
      const auto j = static_cast<std::size_t>(c);
      // listed and touched let the flags be reset only for the rings met in this row, not for all
      // n.
      if (listed[j] == 0) {
        listed[j] = 1;
        touched.push_back(c);
      }
      if (onEdge) boundary[j] = 1;
      if (crosses) parity[j] ^= 1;
    }
    for (std::int32_t c : touched) {
      const auto j = static_cast<std::size_t>(c);
      // A first vertex on another ring's boundary settles nothing, so the vertex vote of
      // contourInside decides; otherwise an odd crossing count means inside.
      const bool inside = boundary[j] ? contourInside(rings[i], rings[j]) : parity[j] != 0;
      if (inside) containers[i].push_back(c);
      parity[j] = boundary[j] = listed[j] = 0;
    }
    // Sorted by index so that, among containers of equal area, the strict comparison below keeps
    // the lowest index as the parent.
    std::sort(containers[i].begin(), containers[i].end());
  }
  for (std::size_t i = 0; i < n; ++i) {
    // A ring inside B of area 100, which lies inside A of area 400, gets depth 2 and parent B.
    result[i].depth = static_cast<std::int32_t>(containers[i].size());
    std::int32_t parent = -1;
    for (std::int32_t c : containers[i]) {
      if (parent < 0 || area[static_cast<std::size_t>(c)] < area[static_cast<std::size_t>(parent)]) parent = c;
    }
    result[i].parent = parent;
  }
  return result;
}

}  // namespace pc::inspect
