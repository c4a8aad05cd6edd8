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

// An installation and a user layer beside it; the user's directory comes
// first in ENV, so its file is read last and wins.
struct TwoLayers {
  TempDir dir;
  std::string home = dir.file("home");
  std::string user = dir.file("user");
  TwoLayers() {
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
};

class ConfigView : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    env_testing::resetConfigurationLoader();
    env_testing::resetProcessState();
  }
};

const ConfigurationEntry* find(const ConfigurationView& view, const std::string& section, const std::string& key) {
  for (const auto& s : view.sections) {
    if (s.name != section) continue;
    for (const auto& e : s.entries) {
      if (e.key == key) return &e;
    }
  }
  return nullptr;
}

std::string printed(const ConfigurationView& view, bool json) {
  TempDir dir;
  const std::string name = dir.file("out.txt");
  std::FILE* out = std::fopen(name.c_str(), "wb");
  EXPECT_NE(out, nullptr);
  inspect::printConfiguration(view, json, out);
  std::fclose(out);
  return readFile(name);
}

TEST_F(ConfigView, UserLayerWinsAndEveryValueNamesItsFileAndLine) {
  TwoLayers layers;
  const ScopedEnv home("TRXHOME", layers.home);
  const ScopedEnv tmp("TRXTMPDIR", layers.dir.file("tmp"));
  const ScopedEnv units("UNITS", std::nullopt);
  const ScopedEnv path("TOOLSPATH", std::nullopt);
  const ConfigurationView view = inspect::collectConfiguration();
  EXPECT_EQ(view.failure, "");
  ASSERT_EQ(view.files.size(), 2u);
  EXPECT_NE(view.files[0].find("home"), std::string::npos);
  EXPECT_NE(view.files[1].find("user"), std::string::npos);

  // The first spelling of the key names it; the user's value and line win.
  const ConfigurationEntry* u = find(view, "var", "UNITS");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->value, "imperial");
  EXPECT_EQ(u->origin, "from '" + view.files[1] + "' line 3");
  EXPECT_EQ(u->overrides, "");
  const ConfigurationEntry* base = find(view, "var", "ONLYBASE");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->origin, "from '" + view.files[0] + "' line 4");
  EXPECT_EQ(base->expanded, "base " + layers.home);
  // Overloading goes by the exact key, lookups ignore case: the user's
  // "onlybase" is stored but never found.
  const ConfigurationEntry* shadow = find(view, "var", "onlybase");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->value, "shadow");
  EXPECT_EQ(shadow->origin, "from '" + view.files[1] + "' line 4");
  EXPECT_EQ(shadow->shadowedBy, "ONLYBASE");
  const ConfigurationEntry* program = find(view, "var", "PC");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->origin, "set by program");
  // A '+' stands for the overloaded value.
  const ConfigurationEntry* tools = find(view, "path", "TOOLS");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->value, "user-tools;base-tools");
  EXPECT_EQ(tools->origin, "from '" + view.files[1] + "' line 6");

  EXPECT_EQ(view.installation, layers.home);
  EXPECT_EQ(view.installationOrigin, "from environment TRXHOME");
  EXPECT_EQ(view.temporary, layers.dir.file("tmp"));
  EXPECT_EQ(view.temporaryOrigin, "from environment variable TRXTMPDIR");

  const std::string text = printed(view, false);
  EXPECT_NE(text.find("from '" + view.files[1] + "' line 3\tvar.UNITS=imperial\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  1  " + view.files[0] + "\n  2  " + view.files[1] + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("set by program\tvar.PC=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("var.onlybase=shadow\n\t  never found: lookups ignore letter case and find var.ONLYBASE first\n"),
            std::string::npos)
      << text;
}

TEST_F(ConfigView, EnvironmentBeatsTheFilesAndTheOverriddenValueIsShown) {
  TwoLayers layers;
  const ScopedEnv home("TRXHOME", layers.home);
  const ScopedEnv tmp("TRXTMPDIR", layers.dir.file("tmp"));
  const ScopedEnv units("UNITS", std::string("cubits"));
  const ScopedEnv path("TOOLSPATH", std::string("/env/tools"));
  const ConfigurationView view = inspect::collectConfiguration();
  const ConfigurationEntry* u = find(view, "var", "UNITS");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->value, "cubits");
  EXPECT_EQ(u->stored, "imperial");
  EXPECT_EQ(u->origin, "from environment");
  EXPECT_EQ(u->overrides, "from '" + view.files[1] + "' line 3");
  const ConfigurationEntry* tools = find(view, "path", "TOOLS");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->value, "/env/tools");
  EXPECT_EQ(tools->origin, "from environment 'TOOLSPATH'");

  const std::string json = printed(view, true);
  EXPECT_NE(json.find(R"({"key":"UNITS","origin":"from environment","overrides":"from ')"), std::string::npos) << json;
}

// The inspector never numbers a zone nor creates its directory: the zone's
// own number is read, and an unnumbered zone is said to be so.
TEST_F(ConfigView, TemporaryDirectoryIsReadWithoutTouchingTheZone) {
  TwoLayers layers;
  const std::string zone = layers.dir.file("zone");
  const std::string counter = layers.dir.file("conf");
  writeWithDirectories(counter + "/workzone.num", "00000007\n");
  writeWithDirectories(zone + "/keep", "");
  const ScopedEnv home("TRXHOME", layers.home);
  const ScopedEnv tmpdir("TRXTMPDIR", std::nullopt);
  const ScopedEnv trxzone("TRXZONE", zone);
  const ScopedEnv trxconf("TRXCONF", counter);
  const ScopedEnv trxtmp("TRXTMP", layers.dir.file("scratch"));
  ConfigurationView view = inspect::collectConfiguration();
  EXPECT_EQ(view.failure, "");
  EXPECT_NE(view.temporaryOrigin.find("the zone has no number yet"), std::string::npos) << view.temporaryOrigin;
  EXPECT_FALSE(fileExists(zone + "/workzone.num"));
  EXPECT_EQ(readFile(counter + "/workzone.num"), "00000007\n");

  writeWithDirectories(zone + "/workzone.num", "0000002a  \n");
  reset();
  view = inspect::collectConfiguration();
  EXPECT_EQ(view.temporary, nativePath(layers.dir.file("scratch") + "/0000002a"));
  EXPECT_EQ(view.temporaryOrigin,
            "from work zone number 0000002a in '" + nativePath(zone + "/workzone.num") + "', not created yet");
  EXPECT_FALSE(fileExists(layers.dir.file("scratch")));
  EXPECT_EQ(readFile(counter + "/workzone.num"), "00000007\n");
}

TEST_F(ConfigView, LoaderFailureIsReportedInsteadOfEndingTheProcess) {
  TempDir dir;
  writeWithDirectories(dir.file("home/config/environ.cfg"), "[var]\n/if A = 1\n");
  const ScopedEnv home("TRXHOME", dir.file("home"));
  const ScopedEnv tmp("TRXTMPDIR", dir.file("tmp"));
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
