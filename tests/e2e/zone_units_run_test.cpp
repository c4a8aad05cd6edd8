// Runs in a work zone whose tool database holds a unit scale: lengths are
// scaled, printed radii are not.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

// An inch part: a 1 x 1 inch square, drawn in millimetres by the slicer; the
// zone's database comes later.
void prepareInchZone(const WorkZone& wz) {
  wz.writeContours(squares({{0, 0, 25.4f, 1.0f}}));
  wz.writeParameters({{2, "12.0"}, {3, "0.25"}, {4, "0.5"}, {58, "0.1"}});
}

TEST(ZoneUnitsRun, DatabaseScaleScalesLengthsButNotThePrintedRadii) {
  WorkZone wz;
  prepareInchZone(wz);
  // That the database is only read and its lock taken and released is
  // ZoneQueries'; FaultRuns has the run that leaves no lock.
  writeFile(wz.zoneFile("zone.inf"), zoneDatabase({scaleRecord(25.4f)}));
  const RunResult r = wz.run({"x"});
  EXPECT_EQ(r.exitStatus, 0) << r.out;
  EXPECT_NE(r.out.find(" Tool : #12 BULLNOSE(r=0.25mm,R=0.50mm)\n"), std::string::npos) << r.out;
  // 0.1 inch became 2.54 mm; the 25.4 mm square is wider and stays.
  EXPECT_NE(r.out.find(" 1 pockets\n 1 pockets [width > 2.540mm]\n"), std::string::npos) << r.out;
  // A local scale file would override the database, with its banner:
  // UnitScaleTest.
  EXPECT_EQ(r.out.find("local_scale"), std::string::npos);
}

}  // namespace
}  // namespace pc::test
