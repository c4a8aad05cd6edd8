// The program installed as <home>\exe\msw\pocket-classifier.exe finds its
// installation without TRXHOME, publishes it with forward slashes and reads
// <home>\config\environ.cfg; anywhere else it stops on the fatal channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

std::string forwardSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A copy of the program at `home`\`exe`\`msw`\pocket-classifier.exe.
std::string installCopy(const std::string& home, const std::string& exe, const std::string& msw) {
  const std::string dir = home + "\\" + exe + "\\" + msw;
  fs::create_directories(dir);
  const std::string copy = dir + "\\pocket-classifier.exe";
  fs::copy_file(PC_EXECUTABLE, copy, fs::copy_options::overwrite_existing);
  return copy;
}

TEST(InstallationLayoutWin32, ExeMswFindsTheHomeAndItsConfiguration) {
  WorkZone wz;
  wz.writeContours(squares({{0, 0, 10, 1}}));
  wz.writeParameters({});
  const std::vector<std::string> env{"TRXZONE=" + wz.zone(), "TRXTMPDIR=" + wz.tmp(), "TRX_TRXFILES_VERBOSE=on"};
  const std::string home = wz.zone() + "\\T";
  writeInstallation(home);
  // Letter case of the two directories does not matter.
  for (const auto& [exe, msw] : {std::pair("exe", "msw"), std::pair("EXE", "Msw")}) {
    const RunResult r = runExecutable(installCopy(home, exe, msw), {"x"}, env, wz.zone());
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    for (const std::string& line : {"loading configuration file '" + forwardSlashes(home) + "\\config\\environ.cfg'\n",
                                    "TRXHOME = '" + forwardSlashes(home) + "' from environment\n",
                                    std::string(" DONE\n")}) {
      EXPECT_TRUE(contains(r.out, line)) << line << r.out;
    }
  }
  // Outside the layout there is no installation to be found.
  for (const auto& [exe, msw] : {std::pair("bin", "msw"), std::pair("exe", "linux")}) {
    const RunResult r = runExecutable(installCopy(wz.zone() + "\\U", exe, msw), {"x"}, env, wz.zone());
    EXPECT_EQ(r.exitStatus, -1) << exe << "\\" << msw;
    EXPECT_TRUE(contains(r.out, "The environment variable 'TRXHOME' is not defined\n")) << r.out;
  }
}

}  // namespace
}  // namespace pc::test
