// Tests of the layers: the installation's file, the directories of ?ENV
// from the last to the first, the program's entries, the lookups of $NAME
// and ?NAME through the loaded table, and the failures of a whole load.
#include "env_fixture.h"
#include "env/message_table.h"

namespace pc::test {
namespace {

class LayersTest : public ConfigurationTest {
 protected:
  LayersTest() {
    std::filesystem::create_directories(home() + "/config");
    set("TRXHOME", home());
    set("TRXTMPDIR", root.file("tmp"));
  }
  std::string home() const { return root.file("T"); }
  std::string config() const { return nativePath(home() + "/config/"); }
  // The name under which the loader reads the file of `directory`.
  static std::string cfgFile(const std::string& directory) { return nativePath(directory + "/environ.cfg"); }
  // Writes environ.cfg into `directory` (created when missing).
  void layer(const std::string& directory, const std::string& text) const {
    std::filesystem::create_directories(directory);
    writeFile(directory + "/environ.cfg", text);
  }
  std::string var(const std::string& name) { return lookupVariable(name).value_or("<undefined>"); }
  std::string origin(const std::string& name) {
    const auto found = findVariable(name);
    return found ? found->origin : "<undefined>";
  }
  // Forgets the load and what it sent, as a new process would.
  static void reload() {
    env_testing::resetConfigurationLoader();
    rec = {};
  }
  Lines loadingTraces() const {
    Lines lines;
    for (const auto& line : rec.traces) {
      if (line.rfind("LOADING", 0) == 0 || line.rfind("loading", 0) == 0 || line.rfind("Overloading", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  TempDir root;
};

TEST_F(LayersTest, TheFirstDirectoryOfTheListHasTheLastWord) {
  const std::string u = root.file("u");
  // The program's entry for the platform it runs on, and the other one.
  const std::string own = platformConventions().configurationVariable;
  const std::string other = own == "LINUX" ? "WINDOWS" : "LINUX";
  layer(config(),
        "[var]\nTRXTMP = /inst/tmp\nSHARED = inst\nONLY = inst\n"
        "/if " + own + "\nBEFORE = set\n/endif\n"
        "[path]\nENV = " + u + "; " + config() + "\n");
  layer(u, "[var]\nTRXTMP = /user/tmp\nSHARED = user+\n/if LINUX\nPCT_OS = linux\n/endif\n/if WINDOWS\nPCT_OS = windows\n/endif\n");
  const std::pair<std::string, std::string> values[] = {
      {"TRXTMP", "/user/tmp"}, {"SHARED", "userinst"}, {"ONLY", "inst"},
      {"PCT_OS", own == "LINUX" ? "linux" : "windows"},
      {"BEFORE", "<undefined>"},  // the program's entries come after the installation's own file
      {own, "1"}, {"pc", "1"}, {other, "<undefined>"}};
  for (const auto& [name, value] : values) EXPECT_EQ(var(name), value) << name;
  EXPECT_EQ(origin("TRXTMP"), "from '" + cfgFile(u) + "\' line 2");
  EXPECT_EQ(origin("ONLY"), "from '" + config() + "environ.cfg' line 4");
  EXPECT_EQ(origin("PC"), "set by program");
}

TEST_F(LayersTest, DirectoriesInsideTheConfigurationAndDuplicates) {
  const std::string site = config() + "site", u = root.file("u");
  // site lies inside the configuration directory: loaded together with the
  // first one outside it; the list's tail of loaded directories is dropped.
  layer(config(), "[var]\nV = inst\n[path]\nENV = " + u + ";" + site + ";" + config() + "\n");
  layer(site, "[var]\nV = site\n");
  layer(u, "[var]\nV = +,user\n");
  EXPECT_EQ(var("V"), "site,user");
  EXPECT_EQ(loadingTraces(),
            (Lines{"LOADING ENVIRONMENT FILES ....", "loading configuration file '" + config() + "environ.cfg'",
                   "loading configuration file '" + cfgFile(site) + "\'",
                   "loading configuration file '" + cfgFile(u) + "\'", "LOADING ENVIRONMENT FILES ....done."}));
}

TEST_F(LayersTest, AnEmptyListLoadsOnlyTheInstallationAndTheLoadHappensOnce) {
  layer(config(), "[var]\nA = 1\n[path]\nENV = ;, ;\n");
  EXPECT_EQ(var("A"), "1");
  EXPECT_EQ(loadingTraces().size(), 3u);  // the installation's file alone
  loadEnvironment();
  EXPECT_EQ(loadingTraces().size(), 3u);
}

TEST_F(LayersTest, FailuresOfAWholeLoad) {
  // Each case: the installation directory, what its file holds (no file at
  // all for none), X after the load, the warnings and the one fatal message.
  const std::string unclosed = "_Expand(\"?ENV\") = error -31 - syntax error";
  const struct { Text home, installation; std::string x; Lines warnings; std::string fatal; } cases[] = {
      {{}, {}, "<undefined>", {}, "The environment variable 'TRXHOME' is not defined\n"},
      {home() + "/", {}, "<undefined>", {}, "Error loading '" + config() + "environ.cfg'\n"},
      {home(), "[var]\nX = 1\n", "1", {}, "Error evaluation '?ENV' path\n"},
      {home(), "[path]\nENV = $(UNCLOSED\n", "<undefined>", {unclosed}, "Error evaluation '?ENV' path\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fatal);
    reload();
    set("TRXHOME", c.home);
    if (c.installation) layer(config(), *c.installation);
    EXPECT_EQ(var("X"), c.x);
    EXPECT_EQ(rec.warnings, c.warnings);
    EXPECT_EQ(rec.fatals, Lines{c.fatal});
  }
}

TEST_F(LayersTest, FilesThatCannotBeRead) {
  const std::string dir = root.file("d"), fifo = root.file("f");
  std::filesystem::create_directories(dir + "/environ.cfg");
  if (!unsupported(SystemService::fifos)) {
    layer(config(), "[path]\nENV = " + dir + "," + fifo + "," + config() + "\n");
    std::filesystem::create_directories(fifo);
    ASSERT_TRUE(makeFifo(fifo + "/environ.cfg"));
    // The FIFO has no writer: opening it blocking would never return.
    EXPECT_EQ(var("X"), "<undefined>");
    EXPECT_EQ(rec.fatals, Lines{"load_messages: file '" + cfgFile(fifo) +
                                "', line 0 : Error opening file - Not a regular file"});
    reload();
  }
  layer(config(), "[path]\nENV = " + dir + "," + config() + "\n");
  EXPECT_EQ(var("X"), "<undefined>");
  EXPECT_EQ(rec.fatals,
            Lines{"load_messages: file '" + cfgFile(dir) + "\', line 0 : Error opening file - Is a directory"});
  // What was loaded before stays.
  EXPECT_EQ(lookupPathList("ENV"), dir + "," + config());
}

TEST_F(LayersTest, HostileLayers) {
  // The first directory of the list, the only one besides the installation
  // with a file, has the last word after all the others.
  layer(root.file("l"), "[var]\nD = +;x\n");
  std::string env = root.file("l") + ";";
  // Up to 10,000 directories, nearly all of them without a file: a list that
  // only the environment can hold, the lines of a file being too short for
  // it (as many as one value of the environment can hold where it is limited).
  std::size_t empty = 0;
  for (; empty < 10000; ++empty) {
    const std::string entry = root.file("none") + std::to_string(empty) + ",";
    if (env.size() + entry.size() + config().size() > environmentValueLimit()) break;
    env += entry;
  }
  ASSERT_GT(empty, 500u);
  set("ENVPATH", env + config());
  layer(config(), "[var]\nD = seed\n");
  EXPECT_EQ(var("D"), "seed;x");
  EXPECT_TRUE(rec.warnings.empty());
  EXPECT_TRUE(rec.fatals.empty());
  EXPECT_EQ(loadingTraces().size(), 4u + empty);
}

}  // namespace
}  // namespace pc::test
