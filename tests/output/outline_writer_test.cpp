// The point lines of the result file: the exact text of every line against
// printf on the plainly checked copy of the outline, the runs of separators,
// and where the gathered lines go to the system.
#include "output/outline_writer.h"

#include "output_fixture.h"

#include <limits>

namespace pc::output_test {
namespace {

const std::string kSeparatorLine = resultLine(99999.0f, 99999.0f, 99999.0f, 9999);

// Closed runs of points of every width, sign and rounding tie, with runs of
// separators (some of them NaN or just past the limit) and short runs the
// check blanks between them.
Contour mixedContour(int count, std::uint32_t seed) {
  Contour points;
  std::uint32_t state = seed;
  while (static_cast<int>(points.size()) < count) {
    state = state * 1664525u + 1013904223u;
    const int run = state % 7 == 0 ? 2 : 5 + static_cast<int>(state >> 24) % 200;
    const float scale = std::pow(10.0f, static_cast<float>(state % 6) - 1.0f);
    for (int i = 0; i < run; ++i) {
      state = state * 1664525u + 1013904223u;
      const float x = static_cast<float>(static_cast<std::int32_t>(state) % 16000) / 16.0f * scale / 100.0f;
      points.push_back({std::fabs(x) < 89999.0f ? x : 0.0625f, i % 2 == 0 ? -x / 3.0f : -0.0f});
    }
    if (run > 2) points.back() = points[points.size() - static_cast<std::size_t>(run)];
    points.push_back(state % 3 == 0 ? Point{std::numeric_limits<float>::quiet_NaN(), 0.0f} : Point{90000.0f, 1.0f});
    if (state % 5 == 0) points.push_back(S);
  }
  return points;
}

// The lines of the plain definition: the outline copied, checked, and one
// line per point entry, one per run of other entries.
std::string expectedLines(const ContourNode& node, float z, bool& lastWasSeparator) {
  CheckedArray<Point> outline(16, 16);
  float collectedZ = 0.0f;
  collectNodeOutline(node, outline, collectedZ);
  EXPECT_EQ(checkOutline(outline.data, outline.count, z, kOutlineClosureTolerance), 0);
  std::string s;
  for (std::int32_t i = 0; i < outline.count; ++i) {
    const Point& p = outline.data[i];
    if (isPointEntry(p)) {
      s += resultLine(p.x, p.y, z, -1003);
      lastWasSeparator = false;
    } else if (!lastWasSeparator) {
      s += kSeparatorLine;
      lastWasSeparator = true;
    }
  }
  if (!lastWasSeparator) s += kSeparatorLine;
  lastWasSeparator = true;
  return s;
}

// A pocket of 40003 lines of 37 characters first: the block goes to the
// system once fewer than 256 bytes are left in its 1 MiB, that is after
// 28333 lines; when the second handing over fails, the file keeps the first.
// Then pockets at Z values whose field is wider than ten characters, or NaN,
// which make the line's end longer than the usual one.
TEST_F(Outputs, OutlineLinesAreThoseOfThePlainlyCheckedCopyAndLeaveTheBlockWhereOneReservePerLineWould) {
  Contour big;
  for (int i = 0; i < 40000; ++i) big.push_back({static_cast<float>(i % 1000) - 500.0f, 0.25f * i});
  big.push_back(big.front());
  std::vector<std::pair<const Pocket*, float>> outlines = {{pocket(big, 1.0f), 1.0f}};
  const float zs[] = {-0.5f, 12345678.0f, -3.0e38f, std::numeric_limits<float>::quiet_NaN(), 0.0005f, -0.0f};
  std::uint32_t seed = 1;
  for (const float z : zs) {
    outlines.push_back({pocket(mixedContour(3000, seed), z, {mixedContour(500, seed + 1), square(1, 1, 2)}), z});
    seed += 2;
  }
  for (const bool failing : {false, true}) {
    if (failing) platform::injectFileFault({platform::FileOperation::Write, "lines.txt", 1, -1});
    OutputFile file;
    ASSERT_TRUE(file.open(dir.file("lines.txt").c_str(), "wb"));
    SeparatorState state;
    bool expectedState = false;
    std::string expected;
    for (const auto& [p, z] : outlines) {
      writeNodeOutlineLines(file, *p->node, z, kPointLineCode, state);
      expected += expectedLines(*p->node, z, expectedState);
    }
    EXPECT_EQ(file.close(), !failing);
    EXPECT_EQ(written("lines.txt"), failing ? expected.substr(0, 28333u * 37u) : expected);
  }
}

}  // namespace
}  // namespace pc::output_test
