// The point lines of the result file: the exact text of every line, the runs
// of separators, and where the gathered lines go to the system.
#include "output/outline_writer.h"

#include "output_fixture.h"

namespace pc::output_test {
namespace {

std::string resultLine(float x, float y, float z, int code) {
  char line[256];
  std::snprintf(line, sizeof line, "%10.3f%10.3f%10.3f%6d\n", double{x}, double{y}, double{z}, code);
  return line;
}

const std::string kSeparatorLine = resultLine(99999.0f, 99999.0f, 99999.0f, 9999);

// Points of every width, sign and rounding tie, with runs of separators
// (some of them NaN or just past the limit) between them.
std::vector<Point> mixedOutline(int count) {
  std::vector<Point> points;
  std::uint32_t state = 99u;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    if (state % 23 == 0) {
      const int run = 1 + static_cast<int>(state >> 28) % 3;
      for (int k = 0; k < run; ++k) {
        points.push_back(k == 1 ? Point{std::numeric_limits<float>::quiet_NaN(), 0.0f} : Point{90000.0f, 1.0f});
      }
      continue;
    }
    const float scale = std::pow(10.0f, static_cast<float>(state % 6) - 1.0f);
    const float x = static_cast<float>(static_cast<std::int32_t>(state) % 16000) / 16.0f * scale / 100.0f;
    const float y = -x / 3.0f;
    points.push_back({std::fabs(x) < 89999.0f ? x : 0.0625f, std::fabs(y) < 89999.0f ? y : -0.0f});
  }
  return points;
}

std::string expectedLines(const std::vector<Point>& points, float z, bool& lastWasSeparator) {
  std::string s;
  for (const Point& p : points) {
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

TEST_F(Outputs, OutlineLinesMatchPrintfForEveryZAndCollapseSeparatorRuns) {
  OutputFile file;
  ASSERT_TRUE(file.open(dir.file("lines.txt").c_str(), "wb"));
  SeparatorState state;
  bool expectedState = false;
  std::string expected;
  // Z values whose field is wider than ten characters, or NaN, make the
  // line's end longer than the usual one.
  const float zs[] = {-0.5f, 12345678.0f, -3.0e38f, std::numeric_limits<float>::quiet_NaN(), 0.0005f, -0.0f};
  for (const float z : zs) {
    const std::vector<Point> points = mixedOutline(3000);
    writeOutlinePoints(file, points.data(), static_cast<std::int32_t>(points.size()), z, kPointLineCode, state);
    expected += expectedLines(points, z, expectedState);
    EXPECT_TRUE(state.lastWasSeparator);
  }
  // An outline that starts with a separator right after the last one writes
  // no second separator line; an empty one writes nothing.
  const std::vector<Point> leading = {S, {1.0f, 2.0f}, S, S};
  writeOutlinePoints(file, leading.data(), 4, 7.0f, kPointLineCode, state);
  writeOutlinePoints(file, leading.data(), 0, 7.0f, kPointLineCode, state);
  expected += resultLine(1.0f, 2.0f, 7.0f, -1003) + kSeparatorLine;
  ASSERT_TRUE(file.close());
  EXPECT_EQ(written("lines.txt"), expected);
  EXPECT_NE(expected.find("12345678.000 -1003\n"), std::string::npos);
}

TEST_F(Outputs, OutlineLinesLeaveTheBlockWhereOneReservePerLineWouldAndAFailedWriteIsKept) {
  // Every line is 37 characters; the block goes to the system once fewer
  // than 256 bytes are left in its 1 MiB, that is after 28333 lines.
  std::vector<Point> points;
  for (int i = 0; i < 40000; ++i) points.push_back({static_cast<float>(i % 1000) - 500.0f, 0.25f * i});
  platform::injectFileFault({platform::FileOperation::Write, "lines.txt", 1, -1});
  OutputFile file;
  ASSERT_TRUE(file.open(dir.file("lines.txt").c_str(), "wb"));
  SeparatorState state;
  writeOutlinePoints(file, points.data(), static_cast<std::int32_t>(points.size()), 1.0f, kPointLineCode, state);
  EXPECT_FALSE(file.close());  // the second block failed
  EXPECT_EQ(platform::fileFaultCalls(), std::vector<int>{2});
  bool lastWasSeparator = false;
  const std::string all = expectedLines(points, 1.0f, lastWasSeparator);
  ASSERT_EQ(all.size(), 40001u * 37u);
  EXPECT_EQ(written("lines.txt"), all.substr(0, 28333u * 37u));
}

}  // namespace
}  // namespace pc::output_test
