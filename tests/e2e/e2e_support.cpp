/*
 * Builds program launches for end-to-end tests and writes the files a run reads: installations,
 * parameter files, contour records and zone databases. Every launch starts from this process's
 * environment with its TRX variables removed, then adds the caller's entries. WorkZone puts
 * TRXHOME, TRXZONE and TRXTMPDIR, pointing into its own temporary tree, in front of the caller's
 * extras. resultOf runs a launch to the end and reads both outputs back through fromDisk.
 */
#include "e2e/e2e_support.h"

#include <filesystem>
#include <map>

#include "support/platform_conventions.h"
#include "support/process_launcher.h"

namespace pc::test {
namespace {

RunResult resultOf(const Launch& launch) {
  const ProcessOutcome outcome = runProcess(launch);
  return RunResult{outcome.exitStatus, fromDisk(outcome.out), fromDisk(outcome.err)};
}

Launch programLaunch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& cwd) {
  // The child starts from this process's environment minus the variables that
  // would point it elsewhere.
  Launch launch{PC_EXECUTABLE, args, {}, cwd, 0};
  for (const auto& entry : currentEnvironment()) {
    // rfind at position 0 tests for a prefix, so any variable whose name begins with TRX is
    // dropped and a tester's own settings cannot redirect the child.
    if (entry.rfind("TRX", 0) != 0) launch.environment.push_back(entry);
  }
  launch.environment.insert(launch.environment.end(), extraEnv.begin(), extraEnv.end());
  return launch;
}

std::string zoneRecord(const std::string& format, const std::string& code, const std::string& value) {
  // The layout is the format text, a NUL, state 'A', the code and the value bytes, after two int16
  // fields: the data size, then 0. For scaleRecord that is 15 + 1 + 1 + 2 + 4 = 23 bytes of data.
  const std::string data = format + '\0' + "A" + code + value;
  std::string out;
  putInt16(out, static_cast<std::int16_t>(data.size()));
  putInt16(out, 0);
  return out + data;
}

}  // namespace

void writeInstallation(const std::string& home, const std::string& cfgText) {
  std::filesystem::create_directories(home + "/config");
  writeFile(home + "/config/environ.cfg", cfgText);
}

WorkZone::WorkZone() {
  std::filesystem::create_directories(tmp());
  writeInstallation(home());
}

std::string WorkZone::tmpFile(const std::string& name) const { return nativePath(tmp() + "/" + name); }
std::string WorkZone::zoneFile(const std::string& name) const { return nativePath(zone() + "/" + name); }

void WorkZone::writeParameters(const std::vector<std::pair<int, std::string>>& lines) const {
  // Built from a map, so with duplicate slots the first pair wins, and slots outside 1..580 are
  // never written.
  std::map<int, std::string> bySlot(lines.begin(), lines.end());
  std::string text;
  for (int slot = 1; slot <= 580; ++slot) {
    auto it = bySlot.find(slot);
    text += (it != bySlot.end() ? it->second : std::string("0.00000   :  ")) + "\n";
  }
  writeFile(tmpFile("outil.par"), text);
}

void WorkZone::writeContours(const std::vector<std::vector<float>>& records) const {
  writeFile(tmpFile("trxcon.inf"), contourInfoBytes(records));
}

Launch WorkZone::launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> env{"TRXHOME=" + home(), "TRXZONE=" + zone(), "TRXTMPDIR=" + tmp()};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return programLaunch(args, env, zone());
}

RunResult WorkZone::run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) const {
  return resultOf(launch(args, extraEnv));
}

RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& cwd) {
  return resultOf(programLaunch(args, extraEnv, cwd));
}

RunResult runExecutable(const std::string& executable, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv, const std::string& cwd) {
  Launch launch = programLaunch(args, extraEnv, cwd);
  // The program is swapped only after programLaunch, so the environment is filtered the same way
  // as for the real executable.
  launch.program = executable;
  return resultOf(launch);
}

std::string expectedBanner() {
  return "*****************************************************\n"
         "***          POCKET CLASSIFICATION\n"
         "***\n"
         "***      (Version : " + std::to_string(PC_BANNER_VERSION) + ")\n"
         "*****************************************************\n";
}

void appendSquare(std::vector<std::vector<float>>& records, float x0, float y0, float size, float z) {
  // Five points close the square back on its start, then a 99999 separator ends the contour,
  // giving six records per square.
  records.insert(records.end(), {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z},
                                 {x0, y0, z}, {99999.0f, 99999.0f, 99999.0f}});
}

std::vector<std::vector<float>> squares(const std::vector<Square>& list) {
  std::vector<std::vector<float>> records;
  for (const Square& s : list) appendSquare(records, s.x0, s.y0, s.size, s.z);
  return records;
}

std::string zoneDatabase(const std::vector<std::string>& records) {
  std::string file = "QZTB";
  // Reserved, last record, first record, record count, reserved.
  for (const std::int32_t field : {0, 160, 160, static_cast<std::int32_t>(records.size()), 0}) putInt32(file, field);
  // The 24 header bytes are zero-padded to 152, then three 0x01 bytes are placed at offsets 152 to
  // 154.
  file.resize(152, '\0');
  file += std::string("\x01\x01\x01", 3);
  file.resize(160, '\0');
  for (const auto& r : records) file += r;
  return file;
}

std::string scaleRecord(float scale) {
  std::string value;
  putFloat(value, scale);
  return zoneRecord("001C 002C 001R ", "EC", value);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool endsWith(const std::string& text, const std::string& tail) {
  // The size check comes first so that text.size() - tail.size() cannot wrap around below zero.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace pc::test
