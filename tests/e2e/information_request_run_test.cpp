#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

// Lists a directory tree so that a run that touched any file shows.
std::string treeOf(const std::string& dir) {
  std::string listing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    listing += entry.path().string() + "\n";
  }
  return listing;
}

// Without any installation or work zone the two words still answer, and
// nothing in the current directory or the zone is created. A near miss
// ("--Help") is a mode argument: RunModes runs it.
TEST(InformationRequestRun, HelpAndVersionNeedNoInstallationAndTouchNothing) {
  WorkZone wz;
  wz.writeContours(squares({{0, 0, 10, 10}}));
  const std::string before = treeOf(wz.zone());

  const RunResult version = runProgram({"--version"}, {}, wz.zone());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, std::string("pocket-classifier ") + PC_VERSION_TEXT + "\n");
  EXPECT_EQ(version.err, "");

  const RunResult help = wz.run({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: pocket-classifier [mode]\n", 0), 0u);
  EXPECT_EQ(help.out.find("INITIALIZATION"), std::string::npos);
  EXPECT_EQ(treeOf(wz.zone()), before);
}

}  // namespace
}  // namespace pc::test
