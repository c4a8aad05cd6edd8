// The search aids (chain grids, edge buckets, grid path) against the plain
// definitions, on random inputs with many exact ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "pockets/contour_fixture.h"
#include "pockets/contour_geometry.h"
#include "pockets/nearest_path.h"
#include "pockets/node_geometry.h"

namespace pc {
namespace {

// The containment tree built as defined, over plain links only.
void plainInsert(std::deque<ContourNode>& store, ContourNode** link, ZContour* c) {
  while (ContourNode* x = *link) {
    const Relation r = contourRelation(*c, *x->contour);
    if (r != Relation::Encloses) {
      link = r == Relation::Apart ? &x->nextSibling : &x->firstChild;
      continue;
    }
    // c takes x's place: x's related followers join x under c, the others
    // stay behind c.
    ContourNode* n = &store.emplace_back(ContourNode{c, x});
    ContourNode** tails[2] = {&n->nextSibling, &x->nextSibling};
    for (ContourNode* y = std::exchange(x->nextSibling, nullptr); y != nullptr;
         y = std::exchange(y->nextSibling, nullptr)) {
      ContourNode**& tail = tails[contourRelation(*c, *y->contour) != Relation::Apart ? 1 : 0];
      *tail = y;
      tail = &y->nextSibling;
    }
    *link = n;
    return;
  }
  *link = &store.emplace_back(ContourNode{c});
}

// Whether both trees hold the same contours in the same places.
bool sameTree(const ContourNode* a, const ContourNode* b) {
  for (; a != nullptr && b != nullptr; a = a->nextSibling, b = b->nextSibling) {
    if (a->contour != b->contour || !sameTree(a->firstChild, b->firstChild)) return false;
  }
  return a == b;
}

ZContour* plainDeepest(const ContourNode* n, Point p) {
  ZContour* found = nullptr;
  while (n != nullptr) {
    const bool in = pointInContour(p, *n->contour);
    if (in) found = n->contour;
    n = in ? n->firstChild : n->nextSibling;
  }
  return found;
}

// A regular polygon of n edges around (cx, cy), closing point included.
std::vector<Point> ring(float cx, float cy, float r, int n, float phase) {
  std::vector<Point> points;
  for (int k = 0; k < n; ++k) {
    const double a = phase + 2.0 * std::numbers::pi * k / n;
    points.push_back({cx + r * float(std::cos(a)), cy + r * float(std::sin(a))});
  }
  points.push_back(points.front());
  return points;
}

// Two levels of a frame, small boxes on a coarse grid (touching and nested
// ones among them) and some large ones, the second with its frame last,
// probed on a lattice that meets their edges exactly. Then a large part, as
// the runs meet it: levels of a 400-point frame around groups of rings
// nested four deep (some groups overlapping their neighbours), and a plate
// of 1,000 holes; about 300,000 points. Every level tree must be the plainly
// built one, and the point of every region must be found in the level below
// as the plain search finds it.
TEST(Differential, LevelTreesAndSearchesMatchThePlainDefinitions) {
  std::mt19937 random(12345);
  test::Contours set;
  std::vector<std::vector<ZContour*>> levels;
  std::uniform_int_distribution<int> cell(0, 59);
  std::uniform_int_distribution<int> size(1, 6);
  for (bool enclosingLast : {false, true}) {
    std::vector<ZContour*>& contours = levels.emplace_back(1, set.box(-1, -1, 121, 121));
    for (int i = 0; i < 900; ++i) {
      const float x = 2.0f * cell(random), y = 2.0f * cell(random);
      const float s = static_cast<float>(size(random)) * (i % 50 == 7 ? 10.0f : 1.0f);
      contours.push_back(set.box(x, y, x + s, y + s));
    }
    if (enclosingLast) std::reverse(contours.begin(), contours.end());
  }
  constexpr std::size_t kBoxLevels = 2;
  std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
  for (int level = 0; level < 12; ++level) {
    std::vector<ZContour*>& contours = levels.emplace_back();
    contours.push_back(set.add(ring(50, 50, 80, 400, 0.1f)));
    for (int g = 0; g < 90; ++g) {
      const float cx = float(g % 10) * 10.0f + 5.0f + jitter(random);
      const float cy = float(g / 10) * 10.0f + 5.0f + jitter(random);
      // Rings in file order from the outermost, or from the innermost.
      for (int k = 0; k < 4; ++k) {
        const int depth = (g + level) % 2 == 0 ? k : 3 - k;
        contours.push_back(set.add(ring(cx, cy, 5.2f - 1.1f * float(depth), 60, 0.05f * float(level))));
      }
    }
  }
  std::vector<ZContour*>& plate = levels.emplace_back();
  plate.push_back(set.box(-100, -100, 300, 300));
  for (int h = 0; h < 1000; ++h) plate.push_back(set.add(ring(float(h % 40) * 5.0f, float(h / 40) * 5.0f, 2.0f, 40, 0.0f)));
  std::reverse(levels.back().begin(), levels.back().end());  // the plate's frame comes last and encloses all

  std::vector<ZLevel> built(levels.size());
  std::deque<ContourNode> store;
  std::vector<ContourNode*> plainRoots(levels.size(), nullptr);
  for (std::size_t l = 0; l < levels.size(); ++l) {
    for (ZContour* c : levels[l]) {
      addContourToLevel(built[l], c);
      plainInsert(store, &plainRoots[l], c);
    }
    ASSERT_TRUE(sameTree(built[l].root, plainRoots[l])) << "level " << l;
  }
  std::uniform_int_distribution<int> coordinate(-8, 968);
  for (std::size_t l = 0; l < kBoxLevels; ++l) {
    for (int i = 0; i < 4000; ++i) {
      const Point p{coordinate(random) / 8.0f, coordinate(random) / 8.0f};
      const ContourNode* found = deepestNodeHolding(built[l], p);
      ASSERT_EQ(found != nullptr ? found->contour : nullptr, plainDeepest(plainRoots[l], p)) << p.x << " " << p.y;
    }
  }
  std::vector<double> scratch;
  int regions = 0;
  for (std::size_t l = kBoxLevels + 1; l < levels.size(); ++l) {
    const CheckedArray<ContourNode*>& outer = outerNodes(built[l]);
    for (std::int32_t i = 0; i < outer.count; ++i) {
      std::vector<ZContour*> region{outer.data[i]->contour};
      for (const ContourNode* island = outer.data[i]->firstChild; island; island = island->nextSibling)
        region.push_back(island->contour);
      Point p;
      if (!regionInteriorPoint(region.data(), std::int32_t(region.size()), p, scratch)) continue;
      const ContourNode* found = deepestNodeHolding(built[l - 1], p);
      ASSERT_EQ(found != nullptr ? found->contour : nullptr, plainDeepest(plainRoots[l - 1], p)) << l << " " << i;
      ++regions;
    }
  }
  EXPECT_GT(regions, 1900);
}

TEST(Differential, EdgeBucketsAnswerAsThePlainTest) {
  // A ring up one jagged side and down the other, its heights on a fine
  // lattice with many repeats, probed at vertex heights exactly, within and
  // beyond the tolerance: slab borders fall between edge ends and probes.
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> rise(0, 4);
  std::uniform_int_distribution<int> column(0, 60);
  std::vector<Point> ring{{0, 0}};
  for (int i = 1; i < 2000; ++i) {
    const float up = i < 1000 ? 1.0f : -1.0f;
    ring.push_back({(i < 1000 ? 0.0f : 20.0f) + column(random) * 0.5f, ring.back().y + up * rise(random) * 0.0023f});
  }
  ring.push_back(ring.front());
  test::Contours set;
  ContourNode node;
  node.contour = set.add(ring);
  const float offsets[] = {0.0f, 0.00009f, -0.00005f, 0.0002f};
  int inside = 0;
  for (int i = 0; i < 40000; ++i) {
    const Point p{column(random) - 5.0f, ring[i % ring.size()].y + offsets[i % 4]};
    const bool expected = pointInContour(p, *node.contour);
    ASSERT_EQ(pointInNode(p, node), expected) << p.x << " " << p.y;
    inside += expected ? 1 : 0;
  }
  EXPECT_NE(node.edgeBuckets, nullptr);  // built once the node was tested often
  EXPECT_GT(inside, 4000);
}

TEST(Differential, GridPathMatchesTheScan) {
  std::mt19937 random(777);
  std::vector<Pocket> pockets(1500);
  for (int spread : {3, 40, 100000}) {
    std::uniform_int_distribution<int> coordinate(0, spread);
    std::vector<Pocket*> a;
    std::vector<Point> ca;
    for (Pocket& p : pockets) {
      a.push_back(&p);
      // Small spreads give many equal points and distances; a far cluster
      // leaves most cells empty.
      const float shift = spread == 40 && a.size() % 3 == 0 ? 1000.0f : 0.0f;
      ca.push_back({coordinate(random) * 0.5f + shift, coordinate(random) * 0.25f});
    }
    const auto n = static_cast<std::int32_t>(a.size());
    moveLeftmostFirst(a.data(), ca.data(), n);
    std::vector<Pocket*> b = a;
    std::vector<Point> cb = ca;
    ASSERT_TRUE(nearestPathByGrid(a.data(), ca.data(), n));
    nearestPathByScan(b.data(), cb.data(), n);
    EXPECT_EQ(a, b) << "spread " << spread;
  }
  Pocket* list[3] = {&pockets[0], &pockets[1], &pockets[2]};
  Point c[3] = {{0, 0}, {std::nanf(""), 1}, {2, 2}};
  EXPECT_FALSE(nearestPathByGrid(list, c, 3));  // left to the scan
  EXPECT_EQ(list[1], &pockets[1]);
}

}  // namespace
}  // namespace pc
