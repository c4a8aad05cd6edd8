/*
 * Answers point-in-contour and nesting questions for a level's nodes: a bounding-box check comes
 * first, and a big contour's edge index, built lazily on the node, replaces the plain scan.
 */
#include "pockets/node_geometry.h"

#include "pockets/contour_geometry.h"
#include "pockets/edge_buckets.h"

namespace pc {

namespace {
// Only tests that pass the box check count; the ninth builds the index, and for a small contour
// the counter just stops at nine.
constexpr std::int32_t kTestsBeforeIndex = 8;
}  // namespace

bool pointInNode(Point p, ContourNode& node) {
  const ZContour& c = *node.contour;
  if (!pointInBox(p.x, p.y, c)) return false;
  // The index pays once a big contour has been scanned a few times.
  if (node.edgeTests <= kTestsBeforeIndex) {
    ++node.edgeTests;
    if (node.edgeTests > kTestsBeforeIndex && c.pointCount >= EdgeBuckets::kMinPoints) {
      node.edgeBuckets = EdgeBuckets::build(c);
    }
  }
  if (node.edgeBuckets) return node.edgeBuckets->contains(p, c);
  return pointInContour(p, c);
}

Relation nodeRelation(ContourNode& a, ContourNode& b) {
  const ZContour& ca = *a.contour;
  const ZContour& cb = *b.contour;
  // Disjoint boxes cannot nest, so sampling is skipped.
  if (cb.xmin > ca.xmax || cb.ymin > ca.ymax || ca.xmin > cb.xmax || ca.ymin > cb.ymax) return Relation::Apart;
  if (sampleVote(ca, [&b](Point p) { return pointInNode(p, b); })) return Relation::Inside;
  if (sampleVote(cb, [&a](Point p) { return pointInNode(p, a); })) return Relation::Encloses;
  return Relation::Apart;
}

}  // namespace pc
