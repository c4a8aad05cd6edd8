// The finished parameter block: each accessor reads the line of its key, the
// two corrections change only what they name, and the tool line shows the
// cutter's shape in millimetres.
#include "tool/tool_parameter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "support/test_support.h"
#include "tool/parameter_keys.h"
#include "tool/tool_description.h"

namespace pc {
namespace {

// A block whose keyed values are given, every other value 0.
ToolParameterSet blockOf(const std::map<std::string, float>& values) {
  auto block = std::make_unique<float[]>(kParameterSlots);
  for (const auto& [key, value] : values) {
    const int slot = parameterSlot(key);
    EXPECT_GT(slot, 0) << key;
    if (slot > 0) block[static_cast<std::size_t>(slot - 1)] = value;
  }
  return ToolParameterSet(std::move(block));
}

// A file of 60 lines read with a unit scale of 2 and no zone text.
TEST(ToolParameterSetFile, AccessorsReadTheLinesOfTheirKeys) {
  test::TempDir dir;
  test::ScopedEnv tmp{"TRXTMPDIR", dir.path()};
  const std::map<int, std::string> lines = {{2, "30012.9"}, {3, "1.5"}, {4, "1.0"}, {46, "-3.7"}, {58, "0.25"}};
  std::string file;
  for (int s = 1; s <= 60; ++s) file += (lines.count(s) ? lines.at(s) : "0") + "\n";
  test::writeFile(dir.file("outil.par"), file);
  const float scale = 2.0f;
  const ParameterSources sources{[](int, std::span<char>) { return -23; }, [](float* s) { *s = 2.0f; }};
  const std::optional<ToolParameterSet> set = readToolParameterSet(sources);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->toolpathNumber(), 30012);  // truncated toward zero
  EXPECT_EQ(set->cornerRadius(), 3.0f);     // lengths in the run's units
  EXPECT_EQ(set->bodyRadius(), 2.0f);
  EXPECT_EQ(set->machiningOrder(), -3);
  EXPECT_EQ(set->minPocketWidth(), 0.5f);
  EXPECT_EQ(toolDescription(*set, scale), " Tool : #12.3 BULLNOSE(r=1.50mm,R=1.00mm)");
}

TEST(ToolParameterSetSteps, EachCorrectionChangesOnlyWhatItNames) {
  // The body is raised only below the corner; a NaN corner raises nothing.
  const auto raisedBody = [](float corner, float body) {
    ToolParameterSet set = blockOf({{"CutterCornerRadius", corner}, {"NonBallCutterBodyRadius", body}});
    set.raiseBodyRadiusToCornerRadius();
    return std::pair(set.cornerRadius(), set.bodyRadius());
  };
  EXPECT_EQ(raisedBody(2.0f, 1.0f), std::pair(2.0f, 2.0f));
  EXPECT_EQ(raisedBody(2.0f, 5.0f), std::pair(2.0f, 5.0f));
  EXPECT_EQ(raisedBody(std::nanf(""), 1.0f).second, 1.0f);
  ToolParameterSet set = blockOf({{"MachiningOrder", 1.0f}, {"MinPocketWidth", 0.75f}});
  set.forceLevelBasedMachiningOrder();
  EXPECT_EQ(std::pair(set.machiningOrder(), set.minPocketWidth()), std::pair(kLevelBasedMachiningOrder, 0.75f));
}

TEST(ToolDescription, ShapeFollowsTheRadiiShownInMillimetres) {
  const auto line = [](float toolpath, float corner, float body, float scale) {
    return toolDescription(
        blockOf({{"ToolpathNumber", toolpath}, {"CutterCornerRadius", corner}, {"NonBallCutterBodyRadius", body}}),
        scale);
  };
  EXPECT_EQ(line(12, 0.0f, 5.0f, 1.0f), " Tool : #12 FLATEND(R=5.00mm)");
  EXPECT_EQ(line(12, 2.5f, 2.5f, 1.0f), " Tool : #12 BALLEND(r=2.50mm)");
  EXPECT_EQ(line(0, 1.0f, 4.0f, 25.4f), " Tool : # BULLNOSE(r=0.04mm,R=0.16mm)");
  // Equal once shown: the corner divided by the scale is compared, not as read.
  EXPECT_EQ(line(3, 1e-30f, 6.0f, 1e30f), " Tool : #3 FLATEND(R=0.00mm)");
  // Radii of any size are shown whole.
  EXPECT_EQ(line(1, 1.0f, 3e38f, 1.0f),
            " Tool : #1 BULLNOSE(r=1.00mm,R=300000000549775575777803994281145270272.00mm)");
  EXPECT_EQ(line(1, 1.0f, std::numeric_limits<float>::infinity(), 1.0f), " Tool : #1 BULLNOSE(r=1.00mm,R=infmm)");
}

}  // namespace
}  // namespace pc
