// Starts another executable with an environment of the test's choosing and
// collects what it printed and how it ended: fork and exec on POSIX systems,
// CreateProcessW on Windows (each in its own file, chosen by the build).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pc::test {

struct Launch {
  std::string program;                   // full path of the executable
  std::vector<std::string> args;         // after the program name
  std::vector<std::string> environment;  // the child's whole environment, "NAME=value"
  std::string directory;                 // its current directory; empty for ours
  std::size_t memoryLimit = 0;           // bytes the child may reserve; 0 for no limit
};

// Exit status for a child that was never started or did not exit by itself
// (killed by a signal).
inline constexpr int kNoExitStatus = -1000;

struct ProcessOutcome {
  int exitStatus = kNoExitStatus;  // as the system reports it (exit(-1) is 255 on POSIX, -1 on Windows)
  std::string out;                 // standard output, the bytes as written
  std::string err;                 // standard error, the bytes as written
};

// A running child. Both of its output streams go to unnamed temporary files,
// so that several children can run at once without any pipe filling up.
class ChildProcess {
 public:
  explicit ChildProcess(const Launch& launch);
  ~ChildProcess();  // waits for the child
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const;
  // Waits for the end of the child; later calls give the same outcome.
  ProcessOutcome wait();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

ProcessOutcome runProcess(const Launch& launch);

// This process's environment, "NAME=value" each, in the system's order.
std::vector<std::string> currentEnvironment();

}  // namespace pc::test
