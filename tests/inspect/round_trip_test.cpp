// show --json on every file a classifier run wrote, read back against the
// run's own console, its input and the other modes' files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "inspect/inspect_test_support.h"

namespace pc::test {
namespace {

struct Input {
  std::vector<double> levelZ;
  std::vector<std::vector<int>> levelSizes;  // point counts of each level's contours
  std::vector<int> sizes;                    // of every contour, sorted
};

Input readInput(const std::string& file) {
  const nlohmann::json j = showJson(file);
  Input in;
  for (const auto& level : j.at("levels")) {
    in.levelZ.push_back(level.at("z").get<double>());
    in.levelSizes.emplace_back();
    for (const auto& c : level.at("contours")) {
      in.levelSizes.back().push_back(c.at("points").get<int>());
      in.sizes.push_back(c.at("points").get<int>());
    }
    std::sort(in.levelSizes.back().begin(), in.levelSizes.back().end());
  }
  std::sort(in.sizes.begin(), in.sizes.end());
  return in;
}

// One pocket as every pocket file can tell it.
struct Pocket {
  double z;
  int outer;
  std::vector<int> islands;
};

// Checks what holds for every pocket file: as many pockets as the run
// printed, each Z one of a level's, every contour of the input in exactly
// one pocket. `zTolerance` is what the file's format keeps of Z.
std::vector<Pocket> checkedPockets(const std::string& file, const std::string& out,
                                   const Input& in, double zTolerance) {
  const nlohmann::json j = showJson(file);
  std::vector<Pocket> pockets;
  std::vector<int> sizes;
  for (const auto& p : j.at("pockets")) {
    Pocket pocket{p.at("z").get<double>(), p.at("outer_points").get<int>(), p.at("island_points").get<std::vector<int>>()};
    const bool known = std::any_of(in.levelZ.begin(), in.levelZ.end(),
                                   [&](double z) { return std::fabs(z - pocket.z) <= zTolerance; });
    EXPECT_TRUE(known) << file << " pocket " << pockets.size() + 1 << " z " << pocket.z;
    sizes.push_back(pocket.outer);
    sizes.insert(sizes.end(), pocket.islands.begin(), pocket.islands.end());
    pockets.push_back(pocket);
  }
  EXPECT_EQ(static_cast<int>(pockets.size()), printedPocketCount(out)) << file << "\n" << out;
  EXPECT_EQ(j.at("pocket_count").get<std::size_t>(), pockets.size());
  EXPECT_EQ(j.at("point_count").get<long>(), std::accumulate(sizes.begin(), sizes.end(), 0L));
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, in.sizes) << file;
  return pockets;
}

void checkEveryMode(const std::string& contours, std::size_t expectedLevels) {
  const ExampleRun run(contours);
  const Input in = readInput(run.contours);
  ASSERT_EQ(in.levelZ.size(), expectedLevels);

  // The default mode and the text result list the pockets in one order.
  const std::vector<Pocket> tagged = checkedPockets(run.tagged, run.taggedOut, in, 0.0);
  const std::vector<Pocket> result = checkedPockets(run.result, run.resultOut, in, 0.0005);
  ASSERT_EQ(tagged.size(), result.size());
  for (std::size_t i = 0; i < tagged.size(); ++i) {
    EXPECT_EQ(tagged[i].outer, result[i].outer) << "pocket " << i + 1;
    EXPECT_EQ(tagged[i].islands, result[i].islands) << "pocket " << i + 1;
    EXPECT_NEAR(tagged[i].z, result[i].z, 0.0005) << "pocket " << i + 1;
  }
  checkedPockets(run.records, run.recordsOut, in, 0.0);

  // The level dump holds every level of the input with its contours.
  const nlohmann::json dump = showJson(run.levelDump);
  ASSERT_EQ(dump.at("levels").size(), in.levelZ.size());
  for (std::size_t k = 0; k < in.levelZ.size(); ++k) {
    const auto& level = dump.at("levels")[k];
    // The dump keeps Z as a double, the contour file as a float.
    EXPECT_EQ(static_cast<float>(level.at("z").get<double>()), static_cast<float>(in.levelZ[k])) << "level " << k;
    std::vector<int> sizes;
    for (const auto& node : level.at("nodes")) sizes.push_back(node.at("points").get<int>());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, in.levelSizes[k]) << "level " << k;
  }
}

TEST(RoundTrip, RealMultiLevelPartInEveryMode) { checkEveryMode(std::string(PC_INSPECT_DATA) + "/fan_12lv.inf", 12); }

// --points gives back every point: the outer contour of the first pocket of
// a one-square run is that square, as the run's input had it.
TEST(RoundTrip, PointsOfOneSquareComeBackExactly) {
  TempDir dir;
  std::vector<std::vector<float>> records;
  appendSquare(records, 1.5f, -2.25f, 10.0f, 7.0f);
  writeFile(dir.file("square.inf"), contourInfoBytes(records));
  const ExampleRun run(dir.file("square.inf"));
  for (const std::string& file : {run.tagged, run.records, run.result}) {
    const RunResult r = runInspect({"show", "--json", "--points", file});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.at("pockets").size(), 1u) << file;
    const nlohmann::json expected = {{1.5, -2.25}, {11.5, -2.25}, {11.5, 7.75}, {1.5, 7.75}, {1.5, -2.25}};
    EXPECT_EQ(j["pockets"][0].at("outer"), expected) << file;
    EXPECT_EQ(j["pockets"][0].at("z").get<double>(), 7.0) << file;
  }
}

}  // namespace
}  // namespace pc::test
