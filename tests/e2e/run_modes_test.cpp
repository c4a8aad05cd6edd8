#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

TEST(RunModes, OneSquareInPocketResultModePrintsEveryStep) {
  WorkZone wz;
  wz.writeContours(squares({{0, 0, 10, 10}}));
  writeFile(wz.tmpFile("offset2.err"), "stale");
  const RunResult r = wz.run({"x"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_FALSE(fileExists(wz.tmpFile("offset2.err")));  // removed at the end of the run
  EXPECT_EQ(r.out, expectedBanner() +
                       "\n Tool : # FLATEND(R=0.00mm)\n\n INITIALIZATION...\n NZ=1 NP=6 NC=1\n"
                       "\n LOADING Z-CONTOURS...\n 1 contours\n\n BUILDING POCKETS IN EACH Z-LEVEL...\n"
                       " 1 z-levels\n\n LEVEL-BASED POCKET CLASSIFICATION...\n 1 pockets\n"
                       "\n OUTPUT : poches.res\n DONE\n\n");
  EXPECT_EQ(readFile(wz.zoneFile("poches.res")),
            onDisk(" 99999.000         0         0     0\n"
            " 99999.000 99999.000 99999.000  9999\n"
            "     0.000     0.000    10.000 -1003\n"
            "    10.000     0.000    10.000 -1003\n"
            "    10.000    10.000    10.000 -1003\n"
            "     0.000    10.000    10.000 -1003\n"
            "     0.000     0.000    10.000 -1003\n"
            " 99999.000 99999.000 99999.000  9999\n"
            " 99999.000 99999.000 99999.000 -1004\n"));
}

// Which files each argument writes, by their sizes for one square pocket:
// the tagged file is 72 bytes, the record file 7 framed records of 26, the
// text file 9 lines of 36 characters and a line end, the level dump 192
// bytes; -1 when absent. A near miss of the information words is a mode
// argument like any other; mode x is the test above, and each letter's other
// case takes the same branch.
TEST(RunModes, FirstCharacterOfTheArgumentSelectsTheOutput) {
  struct Case {
    std::vector<std::string> args;
    long contourBin, pochesRes, wlevel;
  };
  const long text = 9 * (36 + static_cast<long>(platformConventions().textLineEnd.size()));
  const std::vector<Case> cases = {
      {{}, 72, -1, -1},      {{"Cxyz"}, 72, -1, -1}, {{"f", "w"}, 182, -1, -1}, {{"w"}, 182, -1, 192},
      {{"W"}, -1, text, -1}, {{""}, -1, text, -1},   {{"--Help"}, -1, text, -1},
  };
  auto size = [](const std::string& path) {
    return fileExists(path) ? static_cast<long>(readFile(path).size()) : -1L;
  };
  // Each output the mode writes must also come out the same when the run is
  // repeated over an older, larger file of that name.
  const std::string older(3000, '\x5a');
  for (const auto& c : cases) {
    const std::string label = c.args.empty() ? "(none)" : "'" + c.args[0] + "'";
    WorkZone wz;
    wz.writeContours(squares({{0, 0, 10, 10}}));
    const std::string names[] = {wz.tmpFile("contour.bin"), wz.zoneFile("poches.res"), wz.tmpFile("wlevel.tmp")};
    const long sizes[] = {c.contourBin, c.pochesRes, c.wlevel};
    const RunResult r = wz.run(c.args);
    EXPECT_EQ(r.exitStatus, 0) << label;
    EXPECT_EQ(r.out.rfind(expectedBanner(), 0), 0u) << label;  // a run, not an answer
    std::string firstRun[3];
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(size(names[k]), sizes[k]) << label << " " << names[k];
      if (sizes[k] < 0) continue;
      firstRun[k] = readFile(names[k]);
      writeFile(names[k], older);
    }
    EXPECT_EQ(wz.run(c.args).exitStatus, 0) << label;
    for (std::size_t k = 0; k < 3; ++k) {
      if (sizes[k] < 0) continue;
      EXPECT_EQ(readFile(names[k]), firstRun[k]) << label << " over " << names[k];
    }
  }
}

}  // namespace
}  // namespace pc::test
