// The run's failure rows: what each prints, how it ends, which files it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "e2e/e2e_support.h"
#include "support/system_fixtures.h"

namespace pc::test {
namespace {

// A contour file that is missing, damaged or holds an open contour ends the
// run after the loading line, without a crash and without any output.
TEST(RunFailures, MissingOrDamagedContourFileEndsAfterTheLoadingLine) {
  const std::string nothingLoaded = " NZ=0 NP=0 NC=0\n\n LOADING Z-CONTOURS...\n";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, nothingLoaded},  // missing
      {std::string("\x08\x00\x00\x00", 4) + std::string(8, '\x01') + std::string("\x08\x00\x00\x00", 4), nothingLoaded},
      {std::string("\x00\x00\x00\x80", 4) + std::string(96, 'x'), nothingLoaded},  // 2 GiB prefix in 100 bytes
      {contourInfoBytes({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}, {0.006f, 0, 10}, {99999, 99999, 99999}}),
       " LOADING Z-CONTOURS...\n"
       "**************************************\n"
       "*** OPEN CONTOUR (5 pts) in zcut.res\n"
       "*** First Point : X=0.000 Y=0.000 Z=10.000\n"
       "*** Last  Point : X=0.006 Y=0.000 Z=10.000\n"
       "**************************************\n"},
  };
  for (const auto& [bytes, report] : cases) {
    SCOPED_TRACE(bytes ? std::to_string(bytes->size()) + " bytes" : "missing");
    WorkZone wz;
    if (bytes) writeFile(wz.tmpFile("trxcon.inf"), *bytes);
    writeFile(wz.tmpFile("offset2.err"), "stale");
    const RunResult r = wz.run({});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(endsWith(r.out, report + " *** ERROR : while loading trxcon.inf\n")) << r.out;
    EXPECT_FALSE(fileExists(wz.tmpFile("errvide.tmp")));
    EXPECT_FALSE(fileExists(wz.tmpFile("contour.bin")));
    // The early return skips the clean-up.
    EXPECT_TRUE(fileExists(wz.tmpFile("offset2.err")));
  }
}

TEST(RunFailures, WidthFilterLeavingNoPocketWritesTheEmptyMarker) {
  WorkZone wz;
  wz.writeContours(squares({{0, 0, 10, 10}}));
  wz.writeParameters({{58, "20.0"}});
  writeFile(wz.tmpFile("contour.bin"), "earlier result");
  const RunResult r = wz.run({});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(endsWith(r.out, " 1 pockets\n")) << r.out;
  EXPECT_TRUE(fileExists(wz.tmpFile("errvide.tmp")));
  EXPECT_EQ(readFile(wz.tmpFile("errvide.tmp")), "");
  EXPECT_EQ(readFile(wz.tmpFile("contour.bin")), "earlier result");
}

// An output that cannot be had is a lost result, never a success: a
// directory in its place cannot be opened as a file, and a link to a full
// disk takes nothing.
TEST(RunFailures, OutputThatCannotBeWrittenEndsOnTheFatalChannel) {
  struct Case {
    std::string arg, file, mode;
    bool fullDisk;  // a link to a full disk in the file's place, else a directory
  };
  const Case cases[] = {
      {"C", "tmp/contour.bin", "w+b", false}, {"F", "tmp/contour.bin", "wb", false},
      {"x", "poches.res", "w", false},        {"C", "tmp/contour.bin", "w+b", true},
      {"x", "poches.res", "w", true},         {"w", "tmp/wlevel.tmp", "w+b", true},
  };
  for (const Case& c : cases) {
    if (c.fullDisk && unsupported(SystemService::fullDevice)) continue;
    WorkZone wz;
    wz.writeContours(squares({{0, 0, 10, 10}}));
    if (c.fullDisk) {
      std::filesystem::create_symlink(fullDevice(), wz.zoneFile(c.file));
    } else {
      std::filesystem::create_directories(wz.zoneFile(c.file + "/keep"));
    }
    const RunResult r = wz.run({c.arg});
    EXPECT_EQ(r.exitStatus, platformConventions().fatalExitStatus) << c.arg;
    const std::string name = c.arg == "x" ? "poches.res" : wz.zoneFile(c.file);
    EXPECT_TRUE(endsWith(r.out, "*** Cannot open file " + name + " in mode " + c.mode + ".\n")) << c.arg << r.out;
  }
}

}  // namespace
}  // namespace pc::test
