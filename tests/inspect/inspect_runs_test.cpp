// The inspector executable on files the classifier wrote, on hand-made
// geometry and on damaged files: exit statuses and exact console lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "inspect/inspect_test_support.h"

namespace pc::test {
namespace {

// The exit status, standard output and standard error of `pocket-inspect args`.
void expectRun(const std::vector<std::string>& args, int status, const std::string& out, const std::string& err) {
  const RunResult r = runInspect(args);
  EXPECT_EQ(r.exitStatus, status) << args.back();
  EXPECT_EQ(r.out, out) << args.back();
  EXPECT_EQ(r.err, err) << args.back();
}

// The name of a contour file `name` of `records` written in `dir`.
std::string contourFile(const TempDir& dir, const std::string& name, const std::vector<std::vector<float>>& records) {
  writeFile(dir.file(name), contourInfoBytes(records));
  return dir.file(name);
}

TEST(InspectCheck, CrossingAndNearContoursAreNamedByLevelAndContour) {
  TempDir dir;
  // Level 0 clean; on level 1 the second square crosses the first.
  std::string file = contourFile(dir, "cross.inf", squares({{0, 0, 30, 9}, {0, 0, 10, 5}, {5, 5, 10, 5}}));
  expectRun({"check", file}, 1,
            "level 1 contours 0 and 1: cross at (5.000000, 10.000000), 2 pairs of edges in all\n"
            "level 1 contour 1: nesting: the classifier nests it at depth 0 under -1, exactly it is at depth 1 under 0\n" +
                file + ": 2 levels, 3 contours, 2 problems\n",
            "");
  // Squares meeting at a corner, and a bow tie crossing itself.
  std::vector<std::vector<float>> records = squares({{0, 0, 10, 5}, {10, 10, 10, 5}});
  records.insert(records.end(), {{30, 0, 5}, {40, 10, 5}, {40, 0, 5}, {30, 10, 5}, {30, 0, 5}});
  file = contourFile(dir, "touch.inf", records);
  expectRun({"check", file}, 1,
            "level 0 contours 0 and 1: touch at (10.000000, 10.000000), 4 pairs of edges in all\n"
            "level 0 contour 2: self-cross: at (35.000000, 5.000000)\n" + file + ": 1 levels, 3 contours, 2 problems\n",
            "");
  // A square 0.0001 beside another: closer than the nesting vote can tell.
  file = contourFile(dir, "near.inf", squares({{0, 0, 10, 5}, {10.0001f, 0, 10, 5}}));
  const std::string near = "level 0 contours 0 and 1: 0.000100 apart near (10.000100, 0.000000), closer than 0.0002 "
                           "(the nesting vote may differ)";
  expectRun({"check", file}, 1, near + "\n" + file + ": 1 levels, 2 contours, 1 problems\n", "");
  const RunResult r = runInspect({"check", "--json", file});
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.at("findings"), nlohmann::json::array({{{"kind", "near"}, {"level", 0}, {"contour", 0}, {"other", 1},
                                                      {"count", 7}, {"x", 10.0001f}, {"y", 0.0}, {"message", near}}}));
  EXPECT_EQ(j.at("clean"), false);
}

// Cut inside a record, the file stops making sense where that record
// starts; cut at a record boundary it is well framed, and the last contour
// is open and said to run into the end of the file.
TEST(InspectCheck, TruncatedFileIsUnreadableWithItsOffset) {
  TempDir dir;
  const std::string bytes = contourInfoBytes(squares({{0, 0, 10, 5}, {2, 2, 5, 5}}));  // 12 records of 20 bytes
  for (const std::size_t cut : {std::size_t{201}, std::size_t{204}, std::size_t{210}, std::size_t{218}}) {
    writeFile(dir.file("cut.inf"), bytes.substr(0, cut));
    for (const char* command : {"check", "show"}) {
      const RunResult r = runInspect({command, dir.file("cut.inf")});
      EXPECT_EQ(r.exitStatus, 2) << command << " " << cut;
      EXPECT_EQ(r.err.rfind("pocket-inspect: " + dir.file("cut.inf") + ": offset 200, record 11: expected ", 0), 0u)
          << r.err;
    }
  }
  // JSON for scripts names the place as well.
  writeFile(dir.file("cut.inf"), bytes.substr(0, 210));
  const RunResult j = runInspect({"check", "--json", dir.file("cut.inf")});
  const nlohmann::json parsed = nlohmann::json::parse(j.out);
  EXPECT_EQ(parsed.at("unreadable"),
            nlohmann::json({{"expected", "12 data bytes, the file ends first"}, {"offset", 200}, {"record", 11}}));

  writeFile(dir.file("cut.inf"), bytes.substr(0, 200));
  const RunResult r = runInspect({"check", dir.file("cut.inf")});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.out.find("level 0 contour 1: open: ends 5.000000 apart, at most 0.005 expected (record 7); the file "
                       "ends inside it without a separator: cut short?\n"),
            std::string::npos)
      << r.out;
}

TEST(InspectBadInput, EveryReaderStopsWithExitTwoAndTheOffset) {
  const ExampleRun run;
  TempDir dir;
  // The result is a text file: lines of 36 characters and the platform's
  // line end. Cut 17 characters into line 271.
  const std::size_t resultLine = 36 + platformConventions().textLineEnd.size();
  struct Case {
    std::string file;
    std::size_t cut;
    std::string type;
    std::string message;  // what follows "pocket-inspect: <file>: "
  };
  const std::vector<Case> cases = {
      {run.tagged, 10007, "", "offset 10005, record 1114: expected 8 payload bytes after tag 'p', the file ends first"},
      {run.records, 10007, "", "offset 9984, record 385: expected the trailing record length 18, the file ends first"},
      {run.result, 270 * resultLine + 17, "",
       "offset " + std::to_string(270 * resultLine) +
           ", record 271: expected a line of 36 characters (fields of 10, 10, 10 and 6), found 17"},
      {run.levelDump, 5007, "level-dump", "offset 5007: expected a file of 12 + 24 x 3790 + 36 x 8 = 91260 bytes, "
                                          "found 5007"},
      {run.parameters, 10007, "", "offset 9978, record 268: expected a line feed at the end of the line"},
  };
  for (const Case& c : cases) {
    // The name kept: a parameter file is told by its extension.
    const std::string cut = dir.file(std::filesystem::path(c.file).filename().string());
    writeFile(cut, readFile(c.file).substr(0, c.cut));
    std::vector<std::string> args{"show"};
    if (!c.type.empty()) args.insert(args.end(), {"--type", c.type});
    args.push_back(cut);
    const RunResult r = runInspect(args);
    EXPECT_EQ(r.exitStatus, 2) << c.file;
    EXPECT_EQ(r.err, "pocket-inspect: " + cut + ": " + c.message + "\n") << c.file;
  }
}

TEST(InspectBadInput, GarbageAndImpossibleCountsNeverCrash) {
  TempDir dir;
  std::string garbage;
  for (int i = 0; i < 2560; ++i) garbage += static_cast<char>(i * 37 % 256);
  writeFile(dir.file("garbage"), garbage);
  RunResult r = runInspect({"show", dir.file("garbage")});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find("not a file of the run (give --type: "), std::string::npos) << r.err;
  for (const char* type : {"contour-info", "tagged-contours", "record-contours", "level-dump", "pocket-result",
                           "zone-database", "tool-parameters"}) {
    r = runInspect({"show", "--type", type, dir.file("garbage")});
    EXPECT_EQ(r.exitStatus, 2) << type << r.out;
    EXPECT_EQ(r.err.rfind("pocket-inspect: " + dir.file("garbage") + ": ", 0), 0u) << type << r.err;
  }
  // A record length of 2^31 - 1 in the middle of a contour file.
  std::string bytes = contourInfoBytes(squares({{0, 0, 10, 5}}));
  bytes.replace(40, 4, std::string("\xff\xff\xff\x7f", 4));
  writeFile(dir.file("huge.inf"), bytes);
  expectRun({"check", dir.file("huge.inf")}, 2, "",
            "pocket-inspect: " + dir.file("huge.inf") +
                ": offset 40, record 3: expected 2147483647 data bytes, the file ends first\n");
}

// The listing owns standard output: with the trace on, the loader's lines
// go to standard error and the JSON still parses.
TEST(InspectConfig, TraceAndWarningsStayOffTheListing) {
  TempDir dir;
  writeInstallation(dir.file("home"),
                    "[var]\nA = 1\nLONG = " + std::string(1100, 'x') + "\n[path]\nENV = $(TRXHOME)/config\n");
  const RunResult r = runInspect({"config", "--json"}, {"TRXHOME=" + dir.file("home"), "TRXTMPDIR=" + dir.file("tmp"),
                                                        "TRX_TRXFILES_VERBOSE=on"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.at("sections")[0].at("entries")[0].at("key"), "A");
  EXPECT_EQ(r.err.rfind("LOADING ENVIRONMENT FILES ....\n", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("line 3 : Input line too long\n"), std::string::npos) << r.err;
}

// A name that begins with a slash is a file operand on every system, never
// an option spelt the Windows way ("/json" for "--json").
TEST(InspectCommandLine, NameBeginningWithASlashIsAFile) {
  const std::string name = "/pc-no-such-directory/square.inf";
  expectRun({"check", name}, 2, "", "pocket-inspect: " + name + ": offset 0: expected a readable file\n");
  expectRun({"show", name}, 2, "", "pocket-inspect: " + name + ": not a readable file\n");
  // "/json" takes the place of the file, and the real file is one too many.
  TempDir dir;
  const std::string file = contourFile(dir, "square.inf", squares({{0, 0, 10, 5}}));
  const RunResult r = runInspect({"check", "/json", file});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
  expectRun({"check", file}, 0, file + ": 1 levels, 1 contours, 0 problems\n", "");
}

TEST(InspectCommandLine, HelpVersionAndBadCommandLines) {
  RunResult r = runInspect({"--help"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out.rfind("pocket-inspect: shows, draws and checks the files of a pocket classifier run\n"
                        "Usage: pocket-inspect [OPTIONS] SUBCOMMAND\n", 0), 0u) << r.out;
  r = runInspect({"--version"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out.rfind("pocket-inspect ", 0), 0u);
  // No subcommand, an unknown one, a missing file operand, an unknown kind.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {}, {"bogus"}, {"show"}, {"svg", "x.inf"}, {"show", "--type", "nothing", "x"}}) {
    r = runInspect(bad);
    EXPECT_EQ(r.exitStatus, 2) << (bad.empty() ? "" : bad[0]);
    EXPECT_NE(r.err, "");
  }
}

}  // namespace
}  // namespace pc::test
