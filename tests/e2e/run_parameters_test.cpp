// What the tool parameters change in a run: the tool line, the
// classification choice and the width filter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

// The contours of every case: two levels, a square under a larger one (one
// zone of two pockets), and beside the larger one a square too narrow for a
// 2.5 filter.
TEST(RunParameters, ToolLineClassificationAndWidthFilterFollowTheParameters) {
  struct Case {
    std::vector<std::pair<int, std::string>> parameters;
    const char* mode;
    std::string expected;
  };
  const std::string level = " 2 z-levels\n\n LEVEL-BASED POCKET CLASSIFICATION...\n 3 pockets\n";
  const std::string zone = " 2 z-levels\n\n ZONE-BASED POCKET CLASSIFICATION...\n 3 pockets\n";
  // The shapes' edge cases are ToolDescription's; a run reads the radii from
  // the file and raises the body radius to the corner's. Mode w runs as F
  // once its dump is written (RunModes).
  const Case cases[] = {
      {{{2, "12.0"}, {3, "6.0"}, {4, "5.0"}}, "", "\n Tool : #12 BALLEND(r=6.00mm)\n"},
      {{{46, "1.0"}}, "x", zone},
      {{{46, "1.0"}}, "F", level},
      {{{58, "2.5"}}, "x", " 3 pockets\n 2 pockets [width > 2.500mm]\n"},
  };
  for (const auto& c : cases) {
    WorkZone wz;
    wz.writeContours(squares({{0, 0, 100, 10}, {200, 0, 2, 10}, {10, 10, 80, 5}}));
    wz.writeParameters(c.parameters);
    const RunResult r = wz.run({c.mode});
    EXPECT_TRUE(contains(r.out, c.expected)) << c.expected << "\n" << r.out;
  }
}

TEST(RunParameters, ExampleWorkZoneClassifiesEveryLevel) {
  WorkZone wz;
  writeFile(wz.tmpFile("trxcon.inf"), readFile(std::string(PC_EXAMPLES_DIR) + "/zone/tmp/trxcon.inf"));
  writeFile(wz.tmpFile("outil.par"), readFile(std::string(PC_EXAMPLES_DIR) + "/zone/tmp/outil.par"));
  const RunResult r = wz.run({"x"});
  EXPECT_EQ(r.exitStatus, 0);
  for (const char* line : {" Tool : #12 BULLNOSE(r=1.00mm,R=5.00mm)\n", " 26 contours\n",
                           " 8 z-levels\n\n ZONE-BASED POCKET CLASSIFICATION...\n"}) {
    EXPECT_TRUE(contains(r.out, line)) << line << r.out;
  }
  // Every pocket the run announces is written, each closed by its end line.
  const auto widthLine = r.out.find(" pockets [width > 2.000mm]\n");
  ASSERT_NE(widthLine, std::string::npos) << r.out;
  const auto lineStart = r.out.rfind('\n', widthLine) + 1;
  const int announced = std::stoi(r.out.substr(lineStart, widthLine - lineStart));
  const std::string result = fromDisk(readFile(wz.zoneFile("poches.res")));
  int ends = 0;
  for (std::size_t at = 0; (at = result.find(" -1004\n", at)) != std::string::npos; ++at) ++ends;
  EXPECT_GT(announced, 0);
  EXPECT_EQ(ends, announced);
}

}  // namespace
}  // namespace pc::test
