// The outline check the forms share, closing runs and blanking short ones;
// and the outline read in place from a node's contours against the plain
// way: a copy from collectNodeOutline, checked by checkOutline.
#include "output/outline_entries.h"
#include "output/outline_list.h"

#include "output_fixture.h"

#include <limits>

namespace pc::output_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(OutlineCheck, ClosesAndBlanksTheRunsBeforeTheFirstOpenContourAndStopsThere) {
  Contour list = {S, {0, 0}, {10, 0}, {10, 10}, {0.003f, 0.0035f},   // 4 points, gap 0.0046: closed
                  S, {1, 1}, {2, 2}, {3, 1}, S, {5, 5},              // 3 and 1 points: blanked
                  S, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1.5f, 1.25f},  // open
                  S, {7, 7}, {8, 8}};                                // after the failure
  testing::internal::CaptureStdout();
  EXPECT_EQ(checkOutline(list.data(), static_cast<std::int32_t>(list.size()), -2.5f, 0.005), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kBar + "*** OPEN CONTOUR (5 pts)\n" +
                                                        "*** First Point : X=1.000 Y=1.000 Z=-2.500\n" +
                                                        "*** Last  Point : X=1.500 Y=1.250 Z=-2.500\n" + kBar);
  const Contour after = {S, {0, 0}, {10, 0}, {10, 10}, {0, 0}, S, S, S, S, S, S, S,
                         {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1.5f, 1.25f}, S, {7, 7}, {8, 8}};
  ASSERT_EQ(list.size(), after.size());
  EXPECT_EQ(std::memcmp(list.data(), after.data(), sizeof(Point) * list.size()), 0);
  // Nothing to check fails silently.
  Contour separators = {S, S, {95000.0f, 1.0f}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(checkOutline(separators.data(), 0, 0.0f, 0.005), -1);
  EXPECT_EQ(checkOutline(separators.data(), 3, 0.0f, 0.005), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

struct Random {
  std::uint32_t state;
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
  int below(int n) { return static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(n)); }
};

// A contour of runs of 1 to 12 points, most closed (exactly, or within the
// tolerance), some open, between entries that are no points.
Contour messyContour(Random& r) {
  const Point gaps[] = {S, {kNaN, 1.0f}, {2.0f, -kInf}, {90000.0f, 0.0f}, {0.0f, -90000.0f}, {-1.0e30f, 3.0f}};
  Contour c;
  const int runs = r.below(4);
  for (int k = 0; k < runs; ++k) {
    if (r.below(3) == 0 || k > 0) c.push_back(gaps[r.below(6)]);
    const int n = 1 + r.below(12);
    const Point first{static_cast<float>(r.below(20000)) / 8.0f - 1000.0f, static_cast<float>(r.below(2000)) - 999.5f};
    c.push_back(first);
    for (int i = 1; i < n - 1; ++i) c.push_back({first.x + static_cast<float>(r.below(100)), first.y + i});
    if (n > 1) {
      const int how = r.below(6);  // 0: open, 1: within the tolerance, else exact
      c.push_back({first.x + (how == 0 ? 0.5f : how == 1 ? 0.003f : 0.0f), first.y});
    }
  }
  if (c.empty() || r.below(5) == 0) c.push_back(gaps[r.below(6)]);
  return c;
}

std::string bytesOf(const std::vector<Point>& points) {
  return std::string(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(Point));
}

struct Collect {
  std::vector<Point> entries;
  void gap(const Point& e) { entries.push_back(e); }
  void run(const Point* p, std::int32_t n) {
    EXPECT_GE(n, kShortestKeptRun);
    entries.insert(entries.end(), p, p + n - 1);
    entries.push_back(p[0]);
  }
};

TEST_F(Outputs, InPlaceOutlineGivesTheVerdictReportAndEntriesOfTheCheckedCopy) {
  Random r{2024u};
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<Contour> islands;
    for (int k = r.below(4); k > 0; --k) islands.push_back(messyContour(r));
    const float z = static_cast<float>(r.below(100)) / 4.0f;
    const Pocket* p = pocket(messyContour(r), z, islands);
    const ContourNode& node = *p->node;

    CheckedArray<Point> copy(16, 16);
    float collectedZ = 0.0f;
    collectNodeOutline(node, copy, collectedZ);
    ASSERT_EQ(nodeOutlineSize(node), copy.count);
    int expected = 0;
    const std::string expectedReport = console([&] { return expected = checkOutline(copy.data, copy.count, z, 0.005); });
    OutlineEntries entries = OutlineEntries::Mixed;
    const std::string report = console([&] { return checkNodeOutline(node, z, 0.005, &entries); });
    ASSERT_EQ(result, expected) << trial;
    ASSERT_EQ(report, expectedReport) << trial;
    if (expected != 0) continue;
    const std::string plain = bytesOf(std::vector<Point>(copy.data, copy.data + copy.count));
    bool pointsOnly = true;  // in the outer contour (stored just before its islands) and the islands
    for (std::size_t k = points.size() - 1 - islands.size(); k < points.size(); ++k) {
      for (const Point& e : points[k]) pointsOnly &= isPointEntry(e);
    }
    EXPECT_EQ(entries == OutlineEntries::PointsOnly, pointsOnly) << trial;
    for (const OutlineEntries form : {OutlineEntries::Mixed, entries}) {
      Collect visited;
      visitCheckedOutline(node, visited, form);
      ASSERT_EQ(bytesOf(visited.entries), plain) << trial;
    }
  }
}

TEST(OutlineEntries, PointTestOnTheBitsIsTheWidenedTest) {
  std::vector<float> values = {0.0f, -0.0f, 1.0e-45f, 89999.99f, -89999.99f, 90000.0f, -90000.0f, 99999.0f,
                               kNaN, -kNaN, kInf, -kInf, std::numeric_limits<float>::max()};
  for (float v = 89999.0f; v < 90001.0f; v = std::nextafter(v, 1.0e9f)) values.push_back(v), values.push_back(-v);
  Random r{7u};
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t bits = r.next();
    std::memcpy(&values.emplace_back(), &bits, sizeof bits);
  }
  for (const float a : values) {
    for (const float b : {0.0f, a, -90000.0f}) {
      ASSERT_EQ(isPointEntryBits({a, b}), isPointEntry({a, b})) << a << " " << b;
      ASSERT_EQ(isPointEntryBits({b, a}), isPointEntry({b, a})) << a << " " << b;
    }
  }
}

// Closed runs of 2 to 300 points (the short ones blanked by the check),
// each after one or two entries that are no points (NaN and a half-separator
// among them), about `count` entries in all.
Contour bigContour(int count, Random& r) {
  const Point gaps[] = {S, {kNaN, 1.0f}, {1.0f, 99999.0f}};
  Contour c;
  while (static_cast<int>(c.size()) < count) {
    for (int k = 1 + r.below(2); k > 0; --k) c.push_back(gaps[r.below(3)]);
    const int n = r.below(8) == 0 ? 2 : 5 + r.below(296);
    const std::size_t first = c.size();
    for (int i = 0; i < n; ++i) c.push_back({static_cast<float>(r.below(400000)) / 8.0f - 25000.0f, i * 0.5f});
    if (n > 2) c.back() = c[first];
  }
  return c;
}

// The tagged and the level dump writers against the plain records of the
// checked copy (for the tagged file a 'p' per point and an 'f' ending each
// run), over several blocks; and the tagged one against the array writer
// with the second handing over of the block failing.
TEST_F(Outputs, InPlaceWritersGiveTheBytesOfTheCheckedCopyAcrossBlocksAndWhenAWriteFails) {
  Random r{31u};
  ContourNode* outer = add(0, bigContour(300000, r), 2.5f);
  add(0, bigContour(1000, r), 2.5f, outer);
  CheckedArray<Point> copy(16, 16);
  float z = 0.0f;
  collectNodeOutline(*outer, copy, z);
  ASSERT_EQ(checkOutline(copy.data, copy.count, z, kOutlineClosureTolerance), 0);
  std::string records, tagged = pack(256);
  bool inRun = false;
  for (std::int32_t i = 0; i < copy.count; ++i) {
    const Point& e = copy.data[i];
    records += pack(e.x > 99998.0f ? 0 : 1, 0, double{e.x}, double{e.y});
    const bool point = std::fabs(e.x) < 90000.0f && std::fabs(e.y) < 90000.0f;
    if (point) {
      tagged += pack('p', e.x, e.y);
    } else if (inRun) {
      tagged += pack('f', 0.0f);
    }
    inRun = point;
  }
  if (inRun) tagged += pack('f', 0.0f);

  for (const bool failing : {false, true}) {
    if (failing) {
      platform::injectFileFault({platform::FileOperation::Write, "node.bin", 1, -1});
      platform::injectFileFault({platform::FileOperation::Write, "copy.bin", 1, -1});
    }
    TaggedFile inPlace = openTaggedFile(dir.file("node.bin").c_str(), "wb");
    TaggedFile plain = openTaggedFile(dir.file("copy.bin").c_str(), "wb");
    writeNodeContours(inPlace, *outer);
    writeContours(plain, copy.data, copy.count);
    writeContours(plain, copy.data, 0);
    for (TaggedFile* file : {&inPlace, &plain}) writeTaggedRecord(*file, 'e', 0.0f, 0.0f);
    EXPECT_EQ(inPlace.out.close(), !failing);
    EXPECT_EQ(plain.out.close(), !failing);
    const std::string bytes = written("node.bin");
    EXPECT_TRUE(bytes == written("copy.bin")) << failing;
    if (failing) {
      // Only the first block reached the file when the second failed.
      EXPECT_GT(bytes.size(), OutputFile::kBlockSize / 2);
      EXPECT_LE(bytes.size(), OutputFile::kBlockSize);
    } else {
      EXPECT_TRUE(bytes == tagged + pack('e', 0.0f, 0));
    }
    platform::clearFileFaults();
  }
  EXPECT_EQ(console([&] { return writeLevelDump(levels.data(), 1); }), "");
  EXPECT_EQ(result, 1);
  const std::string dump = written("wlevel.tmp");
  EXPECT_TRUE(dump == pack(1, copy.count, 1) + records + pack(0, copy.count, copy.count, 12, copy.count, 0, 2.5) +
                          pack(0));
}

}  // namespace
}  // namespace pc::output_test
