// Runs in temporary installations whose layered environ.cfg files decide
// the run's variables, and the fatal messages of a configuration that
// cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/e2e_support.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

// An installation with a user layer, and a zone numbered 5 whose temporary
// directory comes from $TRXTMP.
struct LayeredInstallation {
  TempDir root;
  std::string home() const { return root.file("home"); }
  std::string user() const { return root.file("user"); }
  std::string zone() const { return root.file("zone"); }
  std::string tmpOf(const std::string& name) const { return root.file(name) + "/00000005"; }
  std::vector<std::string> env(const std::string& site) const {
    return {"TRXHOME=" + home(), "TRXZONE=" + zone(), "PCT_SITE=" + site};
  }
  LayeredInstallation() {
    writeInstallation(home(), "[var]\n"
                              "/if PCT_SITE == a\n"
                              "TRXTMP = " + root.file("site_a") + "\n"
                              "/else\n"
                              "TRXTMP = " + root.file("site_b") + "\n"
                              "/endif\n"
                              "[path]\n"
                              "ENV = " + user() + ", $(TRXHOME)/config\n");
    fs::create_directories(zone());
    writeFile(zone() + "/workzone.num", "00000005\n");
    for (const char* name : {"site_a", "site_b"}) {
      fs::create_directories(tmpOf(name));
      writeFile(tmpOf(name) + "/trxcon.inf", contourInfoBytes(squares({{0, 0, 10, 10}})));
    }
  }
};

// That a user layer wins is what the verbose run below shows of TRXUNITS.
TEST(ConfigurationRun, InstallationConditionDecidesTheTemporaryDirectory) {
  LayeredInstallation inst;
  for (const std::string site : {"a", "b"}) {
    const RunResult r = runProgram({}, inst.env(site), inst.zone());
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(fileExists(inst.tmpOf("site_" + site) + "/contour.bin")) << site;
    EXPECT_EQ(r.err, "");
  }
}

TEST(ConfigurationRun, VerboseRunTracesTheLayersAndTheOrigins) {
  LayeredInstallation inst;
  fs::create_directories(inst.user());
  writeFile(inst.user() + "/environ.cfg", "[var]\nTRXUNITS = metric+\n");
  // The site directory, second to last, is loaded at once; the user's, the
  // first of the list, is overloaded last.
  const std::string siteDir = inst.root.file("site");
  fs::create_directories(siteDir);
  writeFile(siteDir + "/environ.cfg", "[var]\nSITE = 1\n");
  writeFile(inst.home() + "/config/environ.cfg",
            "[var]\nTRXUNITS = (inst)\n[path]\nENV = " + inst.user() + ";" + siteDir + ",$(TRXHOME)/config\n");
  std::vector<std::string> env = {"TRXHOME=" + inst.home(), "TRXTMPDIR=" + inst.tmpOf("site_a"),
                                  "TRX_TRXFILES_VERBOSE=on"};
  const RunResult r = runProgram({"x"}, env, inst.zone());
  EXPECT_EQ(r.exitStatus, 0) << r.out;
  const std::string config = nativePath(inst.home() + "/config/environ.cfg");
  const std::string user = nativePath(inst.user() + "/environ.cfg");
  // The installation's first entry follows its file name in the table's
  // string storage (rounded to 4 bytes) and its 12-byte record header.
  char reference[16];
  std::snprintf(reference, sizeof reference, "%08zX", (config.size() + 1 + 3) / 4 * 4 + 12);
  const std::string list = "ENV = '" + inst.user() + ";" + siteDir + ",$(TRXHOME)/config' from '" + config + "' line 4\n";
  const std::string trace =
      "LOADING ENVIRONMENT FILES ....\n"
      "loading configuration file '" + config + "'\n" + list +
      "TRXHOME = '" + inst.home() + "' from environment\n"
      "loading configuration file '" + nativePath(siteDir + "/environ.cfg") + "'\n" + list +
      "TRXHOME = '" + inst.home() + "' from environment\n"
      "Overloading '" + user + "'\n\n"
      "LOADING ENVIRONMENT FILES ....done.\n"
      "   - TRXUNITS = metric+(" + reference + "\\) from '" + user + "' line 2\n"
      "   " + reference + " -> TRXUNITS = (inst) from '" + config + "' line 2\n"
      "metric(inst)\n"
      "TRXUNITS = 'metric(inst)' from '" + user + "' line 2\n";
  EXPECT_EQ(r.out.substr(expectedBanner().size(), trace.size()), trace) << r.out;
}

TEST(ConfigurationRun, TheExampleInstallationLoadsBothItsLayers) {
  WorkZone wz;
  // Absolute with its drive where names have one: the run's current
  // directory may lie on another.
  const std::string home = fs::absolute(std::string(PC_EXAMPLES_DIR) + "/installation").string();
  const RunResult r = runProgram({"x"}, {"TRXHOME=" + home, "TRXTMPDIR=" + wz.tmp(), "TRX_TRXFILES_VERBOSE=on"},
                                 wz.zone());
  EXPECT_EQ(r.exitStatus, 0) << r.out;
  const std::string config = nativePath(home + "/config/environ.cfg");
  for (const std::string& line :
       {"LOADING ENVIRONMENT FILES ....\nloading configuration file '" + config + "'\n",
        "loading configuration file '" + nativePath(home + "/../user/environ.cfg") + "'\n",
        "TRXUNITS = 'metric' from '" + config + "' line 4\n"}) {
    EXPECT_TRUE(contains(r.out, line)) << line << r.out;
  }
  // Verbose: warnings would be on standard output, and there are none.
  EXPECT_EQ(r.out.find("load_messages"), std::string::npos) << r.out;
}

TEST(ConfigurationRun, EachFatalMessageEndsTheRunWithStatus255) {
  struct Case {
    std::optional<std::string> cfgText;  // the installation's file; none, or kDirectory for a directory
    std::string message;                 // "<file>" stands for that file's name
  };
  const std::string kDirectory = "<a directory>";
  // Every message of a file that cannot be parsed is ParserTest's; one of
  // them stands for the way they all end a run.
  const std::vector<Case> cases = {
      {{}, "Error loading '<file>'\n"},
      {kDirectory, "load_messages: file '<file>', line 0 : Error opening file - Is a directory"},
      {"[var]\n", "Error evaluation '?ENV' path\n"},
      {"[var]\n/else\n", "load_messages: file '<file>', line 2 : '/else' without '/if'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WorkZone wz;
    const std::string file = nativePath(wz.home() + "/config/environ.cfg");
    fs::remove(file);
    if (c.cfgText == kDirectory) {
      fs::create_directories(file);
    } else if (c.cfgText) {
      writeFile(file, *c.cfgText);
    }
    const RunResult r = wz.run({});
    EXPECT_EQ(r.exitStatus, platformConventions().fatalExitStatus);
    std::string message = c.message;
    if (const std::size_t at = message.find("<file>"); at != std::string::npos) message.replace(at, 6, file);
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_EQ(r.out, expectedBanner());
  }
  // No installation at all.
  WorkZone wz;
  const RunResult r = runProgram({}, {"TRXZONE=" + wz.zone(), "TRXTMPDIR=" + wz.tmp()}, wz.zone());
  EXPECT_EQ(r.exitStatus, platformConventions().fatalExitStatus);
  EXPECT_EQ(r.err, "The environment variable 'TRXHOME' is not defined\n\n");
}

}  // namespace
}  // namespace pc::test
