// The work zone: its number from the counter, its temporary directory and
// the fatal messages when it cannot be had.
#include "env_fixture.h"
#include "platform/file_faults.h"

namespace pc::test {
namespace {

// A suite layout in a real temporary directory: <root>/zone, <root>/conf
// with the counter, <root>/tmp for the zones' temporary directories.
class WorkZone : public EnvTest {
 protected:
  WorkZone() {
    for (const std::string& d : {zone, conf}) std::filesystem::create_directory(d);
    set({{"TRXZONE", zone}, {"TRXCONF", conf}, {"TRXTMP", root.file("tmp")}});
  }
  std::string tmp(const std::string& number) const { return nativePath(root.file("tmp/" + number)); }
  // The directory as a new process decides it.
  Text fresh() {
    env_testing::resetWorkZone();
    return temporaryDirectory();
  }
  // A new process gets no directory, and `message` alone on the fatal
  // channel, while the system fails as `fault` says.
  void expectFatal(const std::string& message, std::optional<platform::FileFault> fault = {}) {
    std::optional<platform::ScopedFileFaults> faults;
    if (fault) faults.emplace({*fault});
    rec.fatals.clear();
    EXPECT_EQ(fresh(), std::nullopt) << message;
    EXPECT_EQ(rec.fatals, Lines{message});
  }

  TempDir root;
  const std::string zone = root.file("zone"), conf = root.file("conf");
  const std::string zoneFile = nativePath(zone + "/workzone.num"), counterFile = nativePath(conf + "/workzone.num");
};

TEST_F(WorkZone, NewZoneTakesTheNextNumberAndKeepsIt) {
  writeFile(counterFile, "0000002a\n");
  char buffer[512];
  ASSERT_EQ(expandName("$TMP/contour.bin", buffer, sizeof buffer), EXPAND_OK);
  EXPECT_EQ(std::string(buffer), nativePath(tmp("0000002b") + "/contour.bin"));
  EXPECT_EQ(rec.traces.back(), "TMP = '" + tmp("0000002b") + "' from work zone");
  // Later references read no file and remake a removed directory.
  std::remove(zoneFile.c_str());
  ::rmdir(tmp("0000002b").c_str());
  EXPECT_EQ(temporaryDirectory(), Text(tmp("0000002b")));
  EXPECT_TRUE(isExistingDirectory(tmp("0000002b")));
  EXPECT_FALSE(fileExists(zoneFile));
  // A second run in the same zone reuses its number.
  writeFile(zoneFile, "0000002b  \r\n");
  EXPECT_EQ(fresh(), Text(tmp("0000002b")));
  EXPECT_EQ(readFile(counterFile), onDisk("0000002b\n"));
}

TEST_F(WorkZone, CounterContents) {
  const std::string huge(10 << 20, 'q');  // no line end: only the start is replaced
  // What the counter held, and the number it is given. The new line is
  // written over the start of the old content (one byte more where a text
  // line ends in two).
  const std::pair<std::string, std::string> cases[] = {
      {"123456789abcdef\n", "00000001"},  // saturates, then starts again
      {"  0x1F tail\nsecond line\n", "00000020"},
      {std::string("\0\xff\xfe garbage\n", 12), "00000001"},
      {huge, "00000001"},
  };
  for (const auto& [before, number] : cases) {
    writeFile(counterFile, before);
    std::remove(zoneFile.c_str());
    const std::string line = onDisk(number + "\n");
    const std::string after = line + (before.size() > line.size() ? before.substr(line.size()) : "");
    EXPECT_EQ(fresh(), Text(tmp(number))) << before.substr(0, 20);
    EXPECT_TRUE(readFile(counterFile) == after) << before.substr(0, 20);
    EXPECT_EQ(readFile(zoneFile), line);
  }
}

TEST_F(WorkZone, CounterFallsBackToTheInstallation) {
  set("TRXCONF", std::nullopt);
  set("TRXHOME", root.path());
  ASSERT_EQ(makeDirectories(root.file("client/trxconf")), 0);
  writeFile(root.file("client/trxconf/workzone.num"), "00000007\n");
  EXPECT_EQ(temporaryDirectory(), Text(tmp("00000008")));
  EXPECT_EQ(readFile(root.file("client/trxconf/workzone.num")), onDisk("00000008\n"));
  const Lines& t = rec.traces;
  EXPECT_NE(std::find(t.begin(), t.end(), "$TRXCONF/workzone.num expansion error : -43"), t.end());
}

TEST_F(WorkZone, FatalMessages) {
  expectFatal("Error opening '" + counterFile + "' file\n");
  writeFile(counterFile, "");
  expectFatal("Error reading '" + counterFile + "' file\n");
  EXPECT_FALSE(fileExists(zoneFile));
  set("TRXCONF", "");  // would put the counter at the root
  expectFatal("TRXHOME is not defined\n");
  set("TRXCONF", conf);
  writeFile(counterFile, "00000001\n");
  set("TRXZONE", root.file("no-zone"));
  expectFatal("Error creating '" + nativePath(root.file("no-zone") + "/workzone.num") + "' file\n");
  for (const Text& value : {Text(), Text(""), Text("$TMP/z")}) {  // the last must not start over for ever
    set("TRXZONE", value);
    expectFatal("TRXZONE is not defined\n");
  }
  set("TRXZONE", zone);
  for (const std::string& garbage : {std::string(""), std::string("../../etc\n")}) {
    writeFile(zoneFile, garbage);
    expectFatal("Error reading file '" + zoneFile + "'\n");
  }
  writeFile(root.file("plain"), "");
  set("TRXTMP", root.file("plain"));
  writeFile(zoneFile, "0000002b\n");
  expectFatal("Could not create temporary directory '" + nativePath(root.file("plain") + "/0000002b") + "'");
}

TEST_F(WorkZone, TemporaryRootVariables) {
  set("TRXTMPDIR", root.file("not/there"));  // taken as it stands: no zone number, no directory
  EXPECT_EQ(temporaryDirectory(), Text(root.file("not/there")));
  EXPECT_FALSE(fileExists(root.file("not")));
  set("TRXTMPDIR", std::nullopt);
  writeFile(zoneFile, "0000002b\n");
  set("TRXTMP", "");  // TMP stays undefined rather than at the root
  char buffer[64];
  EXPECT_EQ(expandName("$TMP/x", buffer, sizeof buffer), EXPAND_UNDEFINED);
  EXPECT_EQ(std::string(buffer), nativePath("/x"));
  EXPECT_FALSE(fileExists("/0000002b"));
  EXPECT_TRUE(rec.fatals.empty());
}

TEST_F(WorkZone, DirectoriesAndPatterns) {
  EXPECT_EQ(makeDirectories(root.file("a\\b//c")), 0);
  EXPECT_TRUE(isDirectory(root.path() + "//a\\\\b/c/"));
  writeFile(root.file("file"), "");
  EXPECT_EQ(makeDirectories(root.file("file/sub")), -1);
  EXPECT_EQ(makeDirectories(root.file("file")), -1);
  writeFile(conf + "/environ.cfg", "");
  for (const char* name : {"/environ.cfg", "/*.CFG", "/env?ron.*"}) EXPECT_TRUE(pc::fileExists(conf + name)) << name;
  EXPECT_FALSE(pc::fileExists(conf + "/*.txt"));
  EXPECT_FALSE(pc::fileExists(root.file("c*/environ.cfg")));  // patterns in the last part only
  EXPECT_TRUE(wildcardMatch("*a*b", "xxaxxab"));
  EXPECT_FALSE(wildcardMatch(std::string(200, '*') + "b", std::string(10000, 'a')));
}

// The number files failing under the run: a counter that could not be
// rewritten would hand the same number out again, so nothing is given to
// the zone; a zone file that cannot be read or written ends it too.
TEST_F(WorkZone, NumberFilesTheSystemFails) {
  using Op = platform::FileOperation;
  const std::string counter = nativePath("conf/workzone.num"), own = nativePath("zone/workzone.num");
  writeFile(counterFile, "00000001\n");
  expectFatal("Error writing '" + counterFile + "' file\n", {{Op::Write, counter, 0, -1}});
  expectFatal("Error writing '" + counterFile + "' file\n", {{Op::Close, counter, 0, -1}});
  EXPECT_FALSE(fileExists(zoneFile));
  expectFatal("Error reading '" + counterFile + "' file\n", {{Op::Read, counter, 0, -1}});
  expectFatal("Error creating '" + zoneFile + "' file\n", {{Op::Write, own, 0, -1}});
  writeFile(zoneFile, "0000002b\n");
  expectFatal("Error opening file '" + zoneFile + "' for read access\n", {{Op::Open, own, 0, -1}});
}

}  // namespace
}  // namespace pc::test
