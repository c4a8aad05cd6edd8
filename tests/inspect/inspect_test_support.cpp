/*
 * Runs the inspector executable and, through ExampleRun, the classifier once per output mode on a
 * copied contour file and the bundled parameter file. Each run's written file is copied into the
 * kept directory right after that run, so later runs cannot overwrite it. The pocket count is read
 * back from console text, and showJson parses the inspector's JSON listing.
 */
#include "inspect/inspect_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace pc::test {

RunResult runInspect(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return runExecutable(PC_INSPECT_EXECUTABLE, args, env, std::filesystem::temp_directory_path().string());
}

ExampleRun::ExampleRun(const std::string& contourFile)
    : contours(zone.tmpFile("trxcon.inf")), parameters(zone.tmpFile("outil.par")) {
  writeFile(contours, readFile(contourFile));
  writeFile(parameters, readFile(std::string(PC_EXAMPLES_DIR) + "/zone/tmp/outil.par"));
  auto runKeeping = [&](const std::vector<std::string>& args, const std::string& written, const std::string& name,
                        std::string& kept_, std::string& out) {
    const RunResult r = zone.run(args);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    out = r.out;
    kept_ = kept.file(name);
    writeFile(kept_, readFile(written));
  };
  // The default and F modes both write contour.bin, so this copy must happen before the next run.
  runKeeping({}, zone.tmpFile("contour.bin"), "tagged.bin", tagged, taggedOut);
  runKeeping({"F"}, zone.tmpFile("contour.bin"), "records.bin", records, recordsOut);
  runKeeping({"w"}, zone.tmpFile("wlevel.tmp"), "wlevel.tmp", levelDump, levelDumpOut);
  runKeeping({"R"}, zone.zoneFile("poches.res"), "poches.res", result, resultOut);
}

int printedPocketCount(const std::string& out) {
  std::smatch m;
  // The count needs a newline on both sides: "\n 3 pockets\n" gives 3, and no such line gives -1.
  if (!std::regex_search(out, m, std::regex("\n ([0-9]+) pockets\n"))) return -1;
  return std::stoi(m[1].str());
}

nlohmann::json showJson(const std::string& file) {
  const RunResult r = runInspect({"show", "--json", file});
  EXPECT_EQ(r.exitStatus, 0) << file << r.err;
  // A failed run returns an empty object instead of parsing its output as JSON.
  if (r.exitStatus != 0) return nlohmann::json::object();
  return nlohmann::json::parse(r.out);
}

}  // namespace pc::test
