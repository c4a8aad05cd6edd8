// The numbered-unit opening routines, and the fatal reports that end a run.
#include "fileio/sequential_open.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "env/configuration_lookup.h"
#include "env/path_expander.h"
#include "fileio/record_runtime.h"
#include "fileio/runtime_fatal.h"
#include "support/platform_conventions.h"
#include "support/system_fixtures.h"
#include "support/test_support.h"

namespace pc::fileio {
namespace {

using test::readFile;

// A call that ends the process with `report` as the end of its standard
// output: the report's characters are escaped into a pattern anchored at the
// end. Where a death test's child is a fresh process, it replays the test up
// to the death test, warnings included, and has temporary directories of its
// own: only names that both processes share appear in reports.
template <typename F>
void expectFatalReport(F call, const std::string& report) {
  const std::string pattern = std::regex_replace(report, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "$";
  EXPECT_EXIT({ test::mirrorStandardOutputOnStandardError(); call(); }, ::testing::ExitedWithCode(kFatalStopStatus),
              pattern);
}

// A directory that every process of the tests sees under the same name.
std::string sharedDirectory() {
  std::string name = std::filesystem::temp_directory_path().string();
  while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  return name;
}

TEST(RuntimeFatal, MessageText) {
  const std::tuple<std::string, std::vector<int>, std::string> cases[] = {
      // Values take exactly the characters they need, nine at most.
      {"%%", {1, 2}, "12"}, {"%", {123456789}, "123456789"}, {"[%]", {1234567890}, "[*********]"},
      // The text around the marks, blanks included, is kept; a '%' without a value stays.
      {"  a %  ", {7}, "  a 7  "}, {"a=% b=%", {1}, "a=1 b=%"}, {"v=%;", {-12}, "v=-12;"},
      // Beyond 198 characters the framing parenthesis goes, and one character more.
      {std::string(198, 'x'), {}, std::string(198, 'x')}, {std::string(250, 'x'), {}, std::string(198, 'x')},
      // A value growing the field pushes its end out.
      {std::string(197, 'y') + "%", {12345}, std::string(197, 'y') + "1"},
  };
  for (const auto& [tmpl, values, expected] : cases) EXPECT_EQ(fatalMessageText(tmpl, values), expected) << tmpl;
  // A blank routine name leaves out the heading record.
  const int values[] = {2, 5};
  expectFatalReport([&] { fatalErrorValues("   ", " iomode= %, err= %", values); },
                    "  iomode= 2, err= 5\n Program terminated.\n");
}

constexpr char kUndefined[] = "$PC_H1_SURELY_UNDEFINED/x";

class SequentialOpen : public ::testing::Test {
 protected:
  ~SequentialOpen() override {
    closeAllUnits();
    setConfigurationLookup(previousLookup);
  }

  test::TempDir dir;
  // Undefined variables stay undefined: no configuration table is consulted.
  const ConfigurationLookup previousLookup = setConfigurationLookup(nullptr);
};

TEST_F(SequentialOpen, ModesAndTheLowestFreeUnit) {
  const std::string name = dir.file("f.txt");
  test::writeFile(name, "old\nmore\n");
  ASSERT_EQ(opensq(3, name + "    ", 1), 0);  // a blank-padded field
  ASSERT_EQ(opensq(4, dir.file("b"), 2), 0);
  EXPECT_EQ(freeUnit(), 5);
  std::string line;
  EXPECT_EQ(readTextRecord(3, line), kIoOk);
  EXPECT_EQ(line, "old");
  ASSERT_EQ(opensq(3, name, 2), 0);  // the same unit, now replacing the file
  EXPECT_EQ(readFile(name), "");
  EXPECT_EQ(writeTextRecord(3, "one"), kIoOk);
  EXPECT_EQ(closeUnit(3), kIoOk);
  EXPECT_EQ(freeUnit(), 3);
  ASSERT_EQ(opensq(3, name, -3), 0);
  EXPECT_EQ(writeTextRecord(3, "two"), kIoOk);
  EXPECT_EQ(closeUnit(3), kIoOk);
  EXPECT_EQ(readFile(name), "one\ntwo\n");
}

TEST_F(SequentialOpen, FailuresGiveTheirCodeOrEndTheRun) {
  struct Case { std::string name; int mode, code; };
  std::vector<Case> cases = {{dir.file("missing.txt"), 1, 3}, {dir.path(), 1, 3}, {kUndefined, 1, 3}, {"", 2, 1},
                             {"   ", 3, 1}, {dir.path(), 2, 1}, {dir.file("no/such/dir.txt"), 3, 1}};
  // A file that exists but cannot be deleted.
  if (test::fileExists("/proc/self/status")) cases.push_back({"/proc/self/status", 2, 2});
  // A FIFO is never read (it would block): a file that cannot be opened.
  if (!test::unsupported(test::SystemService::fifos)) {
    ASSERT_TRUE(test::makeFifo(dir.file("fifo")));
    cases.push_back({dir.file("fifo"), 1, 1});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(opensq(9, c.name, c.mode), c.code) << c.name << " mode " << c.mode;
    EXPECT_FALSE(isUnitOpen(9)) << c.name;
  }
  // Negative modes and bad modes are fatal. A '%' in the name is printed as
  // it stands; names are cut to 64 characters.
  const std::string name = sharedDirectory() + test::platformConventions().separator + "50%" + std::string(80, 'n');
  expectFatalReport([&] { opensq(5, name, -1); },
                    " Fatal error in opensq : \n Fichier " + name.substr(0, 64) + " iomode= 1, err= 3\n Program terminated.\n");
  expectFatalReport([&] { opensq(5, name, 4); },
                    " Fatal error in opensq(" + name.substr(0, 64) + ") : \n mode=4\n Program terminated.\n");
}

TEST_F(SequentialOpen, UnformattedOpeningAndDeleting) {
  const std::string name = dir.file("contour.bin");
  EXPECT_EQ(openUnformatted(6, name, 1), EXPAND_NOT_FOUND);
  EXPECT_EQ(openUnformatted(6, name, 2), EXPAND_NOT_FOUND);  // created
  EXPECT_EQ(writeRecord(6, "new", 3), kIoOk);
  EXPECT_EQ(openUnformatted(6, name, 1), EXPAND_OK);  // the unit leaves its file first
  EXPECT_EQ(readFile(name), test::framedRecord("new"));
  EXPECT_TRUE(filePresent(name + "  "));
  EXPECT_EQ(openUnformatted(6, name, 2), EXPAND_OK);  // replaced
  EXPECT_EQ(closeUnit(6), kIoOk);
  EXPECT_EQ(readFile(name), "");
  // A name that does not expand creates nothing, whatever the mode.
  EXPECT_EQ(openUnformatted(6, kUndefined, 2), EXPAND_UNDEFINED);
  EXPECT_EQ(openUnformatted(6, "$(PC_H1/x.bin", 2), EXPAND_SYNTAX);
  EXPECT_FALSE(isUnitOpen(6));
  // A good name whose file the system refuses ends the run.
  expectFatalReport([&] { openUnformatted(6, sharedDirectory(), 1); },
                    " Fatal error in openUnformatted : \n Fichier " + sharedDirectory() + " iomode= 1, err= " +
                        std::to_string(kIoErrorOpen) + "\n Program terminated.\n");
  EXPECT_EQ(deleteFile("$(" + name), EXPAND_SYNTAX);
  EXPECT_TRUE(test::fileExists(name));
  EXPECT_EQ(deleteFile(name + "   "), EXPAND_OK);
  EXPECT_EQ(deleteFile(name), EXPAND_NOT_FOUND);
  EXPECT_FALSE(filePresent(name) || filePresent(kUndefined));
}

// A file that has another name is made anew when replaced, not written over
// in place: the other name keeps the old bytes.
TEST_F(SequentialOpen, ReplacingAFileLeavesItsOtherNamesAlone) {
  const std::string name = dir.file("contour.bin");
  test::writeFile(name, test::framedRecord("new"));
  if (const char* why = test::unsupported(test::SystemService::fileLinks)) GTEST_SKIP() << why;
  ASSERT_TRUE(test::makeHardLink(name, dir.file("other-name.bin")));
  EXPECT_EQ(openUnformatted(6, name, 2), EXPAND_OK);
  EXPECT_EQ(writeRecord(6, "n2", 2), kIoOk);
  EXPECT_EQ(closeUnit(6), kIoOk);
  EXPECT_EQ(readFile(name), test::framedRecord("n2"));
  EXPECT_EQ(readFile(dir.file("other-name.bin")), test::framedRecord("new"));
}

}  // namespace
}  // namespace pc::fileio
