// Runs of the inspector executable, and a classifier run in every output
// mode whose files the inspector tests read back.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace pc::test {

// pocket-inspect with `args` and `env` ("NAME=value", on top of this
// process's environment without its TRX* variables), in the system's
// temporary directory: a directory that was a child's current one may not be
// removable at once on Windows, so no test's own directory is one.
RunResult runInspect(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The classifier run on `contours` (the bundled example's by default) with
// the bundled tool parameter file, once per output mode; the files each run
// wrote are kept under their own names.
struct ExampleRun {
  explicit ExampleRun(const std::string& contours = std::string(PC_EXAMPLES_DIR) + "/zone/tmp/trxcon.inf");
  WorkZone zone;
  TempDir kept;
  std::string contours, parameters;
  std::string tagged, records, levelDump, result;  // modes default, F, w, R
  std::string taggedOut, recordsOut, levelDumpOut, resultOut;  // what each run printed
};

// The count in the run's " N pockets" line, or -1.
int printedPocketCount(const std::string& out);

// `show --json FILE`, parsed; a failure of the run fails the test.
nlohmann::json showJson(const std::string& file);

}  // namespace pc::test
