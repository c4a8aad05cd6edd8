// The grid sweep against testing every pair of edges: same contacts, same
// counts, same kept points, whichever way the grid is laid.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "exact_geometry.h"
#include "level_sweep.h"

namespace pc::inspect {
namespace {

// Every pair of edges, with the rules the sweep promises: neighbours along a
// contour are skipped, Near only between different contours.
ContactMap everyPair(const std::vector<std::vector<Point>>& rings, double margin) {
  ContactMap found;
  auto keep = [&](int a, int b, ContactKind kind, double x, double y, double d) {
    Contact& c = found[{std::min(a, b), std::max(a, b), static_cast<int>(kind)}];
    const bool better = c.count == 0 || (kind == ContactKind::Near ? std::tie(d, x, y) < std::tie(c.distance, c.x, c.y)
                                                                   : std::tie(x, y) < std::tie(c.x, c.y));
    if (better) c = Contact{c.count, x, y, d};
    ++c.count;
  };
  const int count = static_cast<int>(rings.size());
  for (int p = 0; p < count; ++p) {
    for (int q = p; q < count; ++q) {
      const auto& rp = rings[static_cast<std::size_t>(p)];
      const auto& rq = rings[static_cast<std::size_t>(q)];
      for (std::size_t i = 0; i + 1 < rp.size(); ++i) {
        for (std::size_t k = p == q ? i + 1 : 0; k + 1 < rq.size(); ++k) {
          if (p == q && (k - i == 1 || (i == 0 && k + 2 == rp.size()))) continue;
          const Point a = rp[i], b = rp[i + 1], c = rq[k], d = rq[k + 1];
          const SegmentContact contact = segmentContact(a, b, c, d);
          if (contact == SegmentContact::Cross) {
            const double rx = static_cast<double>(b.x) - a.x, ry = static_cast<double>(b.y) - a.y;
            const double sx = static_cast<double>(d.x) - c.x, sy = static_cast<double>(d.y) - c.y;
            const double den = rx * sy - ry * sx;
            const double u = ((c.x - static_cast<double>(a.x)) * sy - (c.y - static_cast<double>(a.y)) * sx) / den;
            // The sweep reports from the edge met later; both give one point.
            keep(p, q, ContactKind::Cross, a.x + u * rx, a.y + u * ry, 0.0);
          } else if (contact == SegmentContact::Touch) {
            keep(p, q, ContactKind::Touch, 0.0, 0.0, 0.0);
          } else if (p != q) {
            const double dist = segmentDistance(a, b, c, d);
            if (dist < margin) keep(p, q, ContactKind::Near, 0.0, 0.0, dist);
          }
        }
      }
    }
  }
  return found;
}

std::vector<Point> randomRing(std::mt19937& random, float cx, float cy, float radius, int points) {
  std::uniform_real_distribution<float> jitter(-radius, radius);
  std::vector<Point> ring;
  for (int i = 0; i < points; ++i) ring.push_back(Point{cx + jitter(random), cy + jitter(random)});
  ring.push_back(ring.front());
  return ring;
}

void expectSameContacts(const std::vector<std::vector<Point>>& rings, double margin) {
  const ContactMap grid = sweepLevel(rings, margin);
  const ContactMap brute = everyPair(rings, margin);
  ASSERT_EQ(grid.size(), brute.size());
  for (const auto& [key, expected] : brute) {
    const auto it = grid.find(key);
    ASSERT_NE(it, grid.end()) << std::get<0>(key) << " " << std::get<1>(key) << " kind " << std::get<2>(key);
    EXPECT_EQ(it->second.count, expected.count) << std::get<0>(key) << " " << std::get<1>(key);
    if (std::get<2>(key) == static_cast<int>(ContactKind::Near)) {
      EXPECT_NEAR(it->second.distance, expected.distance, 1e-12);
    } else if (std::get<2>(key) == static_cast<int>(ContactKind::Cross)) {
      EXPECT_NEAR(it->second.x, expected.x, 1e-4);
      EXPECT_NEAR(it->second.y, expected.y, 1e-4);
    }
  }
}

TEST(LevelSweep, ScatteredTangledContoursMatchEveryPair) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(0.0f, 100.0f);
  std::vector<std::vector<Point>> rings;
  for (int i = 0; i < 60; ++i) rings.push_back(randomRing(random, place(random), place(random), 4.0f, 12));
  // A margin wide enough to make many near pairs.
  expectSameContacts(rings, 0.5);
}

TEST(LevelSweep, LongSlantedEdgesAndGridLinesMatchEveryPair) {
  std::mt19937 random(5);
  std::vector<std::vector<Point>> rings;
  // Rings of edges that span the whole level, slanted: filed in many cells.
  for (int i = 0; i < 40; ++i) rings.push_back(randomRing(random, 50.0f, 50.0f, 50.0f, 5));
  expectSameContacts(rings, 0.0002);
  // Squares on a lattice, touching at corners and 0.0001 apart at sides.
  rings.clear();
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 8; ++k) {
      const float x = static_cast<float>(i) * 10.0f + (k % 2 == 0 ? 0.0001f : 0.0f);
      const float y = static_cast<float>(k) * 10.0f;
      rings.push_back({{x, y}, {x + 10.0f, y}, {x + 10.0f, y + 10.0f}, {x, y + 10.0f}, {x, y}});
    }
  }
  expectSameContacts(rings, 0.0002);
}

TEST(LevelSweep, DegenerateLevels) {
  EXPECT_TRUE(sweepLevel(std::vector<std::vector<Point>>{}, 0.0002).empty());
  // All points on one horizontal line: a zero-height level.
  const std::vector<std::vector<Point>> flat{{{0, 0}, {10, 0}, {20, 0}, {0, 0}}, {{5, 0}, {15, 0}, {5, 0}}};
  expectSameContacts(flat, 0.0002);
}

}  // namespace
}  // namespace pc::inspect
