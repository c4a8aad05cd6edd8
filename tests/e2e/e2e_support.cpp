#include "e2e/e2e_support.h"

#include <filesystem>
#include <map>

#include "support/platform_conventions.h"
#include "support/process_launcher.h"

namespace pc::test {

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
  const ProcessOutcome outcome = runProcess(launch(args, extraEnv));
  return RunResult{outcome.exitStatus, fromDisk(outcome.out), fromDisk(outcome.err)};
}

Launch programLaunch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& cwd) {
  // The child starts from this process's environment minus the variables that
  // would point it elsewhere.
  Launch launch{PC_EXECUTABLE, args, {}, cwd, 0};
  for (const auto& entry : currentEnvironment()) {
    if (entry.rfind("TRX", 0) != 0) launch.environment.push_back(entry);
  }
  launch.environment.insert(launch.environment.end(), extraEnv.begin(), extraEnv.end());
  return launch;
}

RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& cwd) {
  return runExecutable(PC_EXECUTABLE, args, extraEnv, cwd);
}

RunResult runExecutable(const std::string& executable, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv, const std::string& cwd) {
  Launch launch = programLaunch(args, extraEnv, cwd);
  launch.program = executable;
  const ProcessOutcome outcome = runProcess(launch);
  return RunResult{outcome.exitStatus, fromDisk(outcome.out), fromDisk(outcome.err)};
}

std::string expectedBanner() {
  return "*****************************************************\n"
         "***          POCKET CLASSIFICATION\n"
         "***\n"
         "***      (Version : " + std::to_string(PC_BANNER_VERSION) + ")\n"
         "*****************************************************\n";
}

void appendSquare(std::vector<std::vector<float>>& records, float x0, float y0, float size, float z) {
  records.push_back({x0, y0, z});
  records.push_back({x0 + size, y0, z});
  records.push_back({x0 + size, y0 + size, z});
  records.push_back({x0, y0 + size, z});
  records.push_back({x0, y0, z});
  records.push_back({99999.0f, 99999.0f, 99999.0f});
}

}  // namespace pc::test
