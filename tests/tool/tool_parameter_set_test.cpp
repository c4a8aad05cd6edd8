// The finished parameter block: the two corrections change only what they
// name, and the tool line shows the cutter's shape in millimetres. Which line
// each accessor reads, in the run's units, is what whole runs show of them
// (RunParameters, ZoneUnitsRun).
#include "tool/tool_parameter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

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

// The body is raised only below the corner: whole runs show a body raised
// (RunParameters) and one left (ZoneUnitsRun), and the level order forced by
// mode F; a NaN corner, which no run has, raises nothing.
TEST(ToolParameterSetSteps, NanCornerRaisesNothing) {
  ToolParameterSet set = blockOf({{"CutterCornerRadius", std::nanf("")}, {"NonBallCutterBodyRadius", 1.0f}});
  set.raiseBodyRadiusToCornerRadius();
  EXPECT_EQ(set.bodyRadius(), 1.0f);
}

TEST(ToolDescription, ShapeFollowsTheRadiiShownInMillimetres) {
  const auto line = [](float toolpath, float corner, float body, float scale) {
    return toolDescription(
        blockOf({{"ToolpathNumber", toolpath}, {"CutterCornerRadius", corner}, {"NonBallCutterBodyRadius", body}}),
        scale);
  };
  // The flat and ball ends at scale 1 are the whole runs' (RunModes,
  // RunParameters).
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
