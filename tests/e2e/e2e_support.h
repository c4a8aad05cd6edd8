// Runs the built executable in a temporary work zone and captures what it
// prints and how it ends.
#pragma once

#include <string>
#include <vector>

#include "support/platform_conventions.h"
#include "support/process_launcher.h"
#include "support/test_support.h"

namespace pc::test {

// What a run printed, with the platform's text-mode line ends read back as
// "\n", and its exit status as the system reports it.
struct RunResult {
  int exitStatus = kNoExitStatus;
  std::string out;
  std::string err;  // standard error
};

// The installation file of a minimal installation: empty sections and an
// ENV list of the installation's configuration directory alone.
inline constexpr const char* kMinimalEnviron = "[var]\n[path]\nENV = $(TRXHOME)/config/\n";

// Writes `home`/config/environ.cfg with `cfgText` (directories created).
void writeInstallation(const std::string& home, const std::string& cfgText = kMinimalEnviron);

// The executable run with the environment `env` ("NAME=value", on top of
// this process's environment without its TRX* variables) in `cwd`.
RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::string& cwd);
// The same for any executable.
RunResult runExecutable(const std::string& executable, const std::vector<std::string>& args,
                        const std::vector<std::string>& env, const std::string& cwd);

// A work zone whose temporary directory ($TMP, through TRXTMPDIR) is zone/tmp,
// in a minimal installation (TRXHOME) beside it.
class WorkZone {
 public:
  WorkZone();
  std::string home() const { return dir_.file("home"); }
  std::string zone() const { return dir_.file("zone"); }
  std::string tmp() const { return zone() + platformConventions().separator + "tmp"; }
  // Joined with the platform's separator, as the program writes names; a
  // `/` inside `name` becomes that separator too.
  std::string tmpFile(const std::string& name) const;
  std::string zoneFile(const std::string& name) const;

  // A parameter file whose line i holds `values[i]` for the given slots, 0
  // elsewhere (580 lines).
  void writeParameters(const std::vector<std::pair<int, std::string>>& lines) const;
  void writeContours(const std::vector<std::vector<float>>& records) const;

  // Runs the program with the arguments, in directory zone(), with TRXHOME,
  // TRXZONE and TRXTMPDIR set plus `extraEnv` ("NAME=value").
  RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) const;
  // The same run, for a test that starts it itself.
  Launch launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) const;

 private:
  TempDir dir_;
};

// The five banner lines of every run.
std::string expectedBanner();

// Records of a closed square of side `size` at (x0, y0), z, and a separator.
void appendSquare(std::vector<std::vector<float>>& records, float x0, float y0, float size, float z);
// The records of such squares one after another.
struct Square {
  float x0, y0, size, z;
};
std::vector<std::vector<float>> squares(const std::vector<Square>& list);

// A zone database ("zone.inf") holding `records`, and its unit scale record:
// state 'A', the code "EC", then the value bytes.
std::string zoneDatabase(const std::vector<std::string>& records);
std::string scaleRecord(float scale);

bool contains(const std::string& text, const std::string& part);
bool endsWith(const std::string& text, const std::string& tail);

}  // namespace pc::test
