// Runs in a full temporary installation: without TRXTMPDIR the work zone is
// numbered from the suite-wide counter and works in $TRXTMP/<number>.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

// A work zone in an installation with a counter directory, and a run whose
// $TRXTMP is the zone's tmp directory; `withZone` false leaves TRXZONE unset.
struct NumberedZone : WorkZone {
  NumberedZone() { fs::create_directories(home() + "/client/trxconf"); }
  std::string counter() const { return nativePath(home() + "/client/trxconf/workzone.num"); }
  RunResult runNumbered(bool withZone = true) const {
    std::vector<std::string> env{"TRXHOME=" + home(), "TRXTMP=" + tmp()};
    if (withZone) env.push_back("TRXZONE=" + zone());
    return runProgram({}, env, zone());
  }
};

TEST(WorkZoneRun, NewZoneIsNumberedFromTheCounter) {
  NumberedZone nz;
  writeFile(nz.counter(), "0000002a\n");
  // The contour file waits in the directory the zone is going to get.
  fs::create_directories(nz.tmpFile("0000002b"));
  writeFile(nz.tmpFile("0000002b/trxcon.inf"), contourInfoBytes(squares({{0, 0, 10, 10}})));

  const RunResult r = nz.runNumbered();
  EXPECT_EQ(r.exitStatus, 0) << r.out;
  EXPECT_EQ(readFile(nz.counter()), onDisk("0000002b\n"));
  EXPECT_EQ(readFile(nz.zoneFile("workzone.num")), onDisk("0000002b\n"));
  EXPECT_TRUE(fileExists(nz.tmpFile("0000002b/contour.bin")));
}

TEST(WorkZoneRun, MissingTemporaryDirectoryIsCreatedAndAnUndefinedZoneIsFatal) {
  NumberedZone nz;
  RunResult r = nz.runNumbered(false);
  EXPECT_EQ(r.exitStatus, platformConventions().fatalExitStatus);

  writeFile(nz.zoneFile("workzone.num"), "00000007\n");
  r = nz.runNumbered();
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(fs::is_directory(nz.tmpFile("00000007")));
  // Nothing to read there yet: the run reports it and stops.
  EXPECT_TRUE(contains(r.out, " *** ERROR : while loading trxcon.inf\n")) << r.out;
}

}  // namespace
}  // namespace pc::test
