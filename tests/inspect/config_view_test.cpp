#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "config_view.h"
#include "env/configuration_loader.h"
#include "env/env_testing.h"
#include "support/platform_conventions.h"
#include "support/test_support.h"

namespace pc::test {
namespace {

void writeWithDirectories(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  writeFile(path, text);
}

using inspect::ConfigurationEntry;
using inspect::ConfigurationView;

// An installation and a user layer beside it, TRXHOME and TRXTMPDIR set to
// them; the user's directory comes first in ENV, so its file is read last
// and wins. The loader's state is cleared before and after.
class ConfigView : public ::testing::Test {
 protected:
  ConfigView() {
    writeWithDirectories(home + "/config/environ.cfg",
              "# installation\n"
              "[var]\n"
              "UNITS = metric\n"
              "ONLYBASE = base $(TRXHOME)\n"
              "[path]\n"
              "ENV = " + user + ", $(TRXHOME)/config\n"
              "TOOLS = base-tools\n");
    writeWithDirectories(user + "/environ.cfg",
              "[var]\n"
              "\n"
              "UNITS = imperial\n"
              "onlybase = shadow\n"
              "[path]\n"
              "TOOLS = user-tools;+\n");
  }
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    env_testing::resetConfigurationLoader();
    env_testing::resetProcessState();
  }
  // What printConfiguration writes of `view`.
  std::string printed(const ConfigurationView& view, bool json) const {
    const std::string name = dir.file("out.txt");
    std::FILE* out = std::fopen(name.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    inspect::printConfiguration(view, json, out);
    std::fclose(out);
    return readFile(name);
  }

  TempDir dir;
  std::string home = dir.file("home");
  std::string user = dir.file("user");
  ScopedEnv homeEnv{"TRXHOME", home};
  ScopedEnv tmpEnv{"TRXTMPDIR", dir.file("tmp")};
  ScopedEnv unitsEnv{"UNITS", std::nullopt};
  ScopedEnv toolsEnv{"TOOLSPATH", std::nullopt};
};

// The entry `key` of `section`; a missing one fails the test and reads as empty.
ConfigurationEntry entry(const ConfigurationView& view, const std::string& section, const std::string& key) {
  for (const auto& s : view.sections) {
    if (s.name != section) continue;
    for (const auto& e : s.entries) {
      if (e.key == key) return e;
    }
  }
  ADD_FAILURE() << "no entry " << section << "." << key;
  return {};
}

TEST_F(ConfigView, UserLayerWinsAndEveryValueNamesItsFileAndLine) {
  const ConfigurationView view = inspect::collectConfiguration();
  ASSERT_EQ(view.files.size(), 2u);
  EXPECT_EQ(entry(view, "var", "ONLYBASE").origin, "from '" + view.files[0] + "' line 4");
  EXPECT_EQ(entry(view, "var", "ONLYBASE").expanded, "base " + home);
  // Overloading goes by the exact key, lookups ignore case: the user's
  // "onlybase" is stored but never found.
  EXPECT_EQ(entry(view, "var", "onlybase").origin, "from '" + view.files[1] + "' line 4");
  // A '+' stands for the overloaded value.
  EXPECT_EQ(entry(view, "path", "TOOLS").value, "user-tools;base-tools");
  EXPECT_EQ(entry(view, "path", "TOOLS").origin, "from '" + view.files[1] + "' line 6");

  EXPECT_EQ(view.installationOrigin, "from environment TRXHOME");
  EXPECT_EQ(view.temporaryOrigin, "from environment variable TRXTMPDIR");

  // The first spelling of the key names it; the user's value and line win.
  const std::string text = printed(view, false);
  EXPECT_NE(text.find("from '" + view.files[1] + "' line 3\tvar.UNITS=imperial\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  1  " + view.files[0] + "\n  2  " + view.files[1] + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("var.onlybase=shadow\n\t  never found: lookups ignore letter case and find var.ONLYBASE first\n"),
            std::string::npos)
      << text;
}

TEST_F(ConfigView, EnvironmentBeatsTheFilesAndTheOverriddenValueIsShown) {
  const ScopedEnv units("UNITS", std::string("cubits"));
  const ScopedEnv path("TOOLSPATH", std::string("/env/tools"));
  const ConfigurationView view = inspect::collectConfiguration();
  const ConfigurationEntry u = entry(view, "var", "UNITS");
  EXPECT_EQ(u.value, "cubits");
  EXPECT_EQ(u.stored, "imperial");
  EXPECT_EQ(u.overrides, "from '" + view.files[1] + "' line 3");
  EXPECT_EQ(entry(view, "path", "TOOLS").value, "/env/tools");
  EXPECT_EQ(entry(view, "path", "TOOLS").origin, "from environment 'TOOLSPATH'");

  const std::string json = printed(view, true);
  EXPECT_NE(json.find(R"({"key":"UNITS","origin":"from environment","overrides":"from ')"), std::string::npos) << json;
}

// The inspector never numbers a zone nor creates its directory: the zone's
// own number is read, and an unnumbered zone is said to be so.
TEST_F(ConfigView, TemporaryDirectoryIsReadWithoutTouchingTheZone) {
  const std::string zone = dir.file("zone");
  const std::string counter = dir.file("conf");
  writeWithDirectories(counter + "/workzone.num", "00000007\n");
  writeWithDirectories(zone + "/keep", "");
  const ScopedEnv tmpdir("TRXTMPDIR", std::nullopt);
  const ScopedEnv trxzone("TRXZONE", zone);
  const ScopedEnv trxconf("TRXCONF", counter);
  const ScopedEnv trxtmp("TRXTMP", dir.file("scratch"));
  ConfigurationView view = inspect::collectConfiguration();
  EXPECT_NE(view.temporaryOrigin.find("the zone has no number yet"), std::string::npos) << view.temporaryOrigin;
  EXPECT_FALSE(fileExists(zone + "/workzone.num"));
  EXPECT_EQ(readFile(counter + "/workzone.num"), "00000007\n");

  writeWithDirectories(zone + "/workzone.num", "0000002a  \n");
  reset();
  view = inspect::collectConfiguration();
  EXPECT_EQ(view.temporary, nativePath(dir.file("scratch") + "/0000002a"));
  EXPECT_EQ(view.temporaryOrigin,
            "from work zone number 0000002a in '" + nativePath(zone + "/workzone.num") + "', not created yet");
  EXPECT_FALSE(fileExists(dir.file("scratch")));
}

TEST_F(ConfigView, LoaderFailureIsReportedInsteadOfEndingTheProcess) {
  writeWithDirectories(home + "/config/environ.cfg", "[var]\n/if A = 1\n");
  const ScopedEnv a("A", std::string("1"));
  ConfigurationView view = inspect::collectConfiguration();
  EXPECT_EQ(view.failure, "load_messages: file '" + view.files.at(0) + "', line 2 : invalid condition: /if A = 1");

  reset();
  const ScopedEnv missing("TRXHOME", dir.file("nowhere"));
  view = inspect::collectConfiguration();
  EXPECT_EQ(view.failure, "Error loading '" + nativePath(dir.file("nowhere") + "/config/environ.cfg") + "'");
  EXPECT_TRUE(view.files.empty());
}

}  // namespace
}  // namespace pc::test
