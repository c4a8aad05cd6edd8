/*
 * Runs a child process on POSIX. The constructor prepares two unlinked temporary files and forks;
 * the child points its standard output and error at them, changes directory, sets an address-space
 * limit and execs. wait reaps the child only once and records an exit status only when the child
 * exited normally, then reads both files from their start. The destructor calls wait before
 * closing the descriptors, so a started child is reaped even if no test called wait.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "support/process_launcher.h"

extern char** environ;

namespace pc::test {

namespace {

// An unnamed file: created, then unlinked at once, so nothing is left behind.
int anonymousFile() {
  const char* base = std::getenv("TMPDIR");
  std::string name = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pc-child-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

std::string readAll(int fd) {
  std::string bytes;
  // The child wrote through a file offset it shares with this descriptor, which leaves that offset
  // at the end, so reading starts with a seek back to zero.
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return bytes;
  char buffer[8192];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace

struct ChildProcess::State {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  bool waited = false;
  ProcessOutcome outcome;
};

ChildProcess::ChildProcess(const Launch& launch) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.out = anonymousFile();
  s.err = anonymousFile();
  // If either file failed, pid stays -1: started reports false and wait returns the default
  // outcome with kNoExitStatus.
  if (s.out < 0 || s.err < 0) return;
  // Everything the child needs is prepared before the fork: after it, only
  // calls that are safe in a child of a possibly threaded parent are made.
  std::vector<std::string> storage = launch.environment;
  std::vector<char*> envp;
  for (auto& e : storage) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = launch.program;
  std::vector<std::string> args = launch.args;
  std::vector<char*> argv{program.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The soft and hard limits are both set to memoryLimit, so the child cannot raise its own limit
  // again.
  const rlimit limit{static_cast<rlim_t>(launch.memoryLimit), static_cast<rlim_t>(launch.memoryLimit)};
  std::fflush(nullptr);  // nothing buffered here is written twice
  s.pid = ::fork();
  if (s.pid == 0) {
    ::dup2(s.out, STDOUT_FILENO);
    ::dup2(s.err, STDERR_FILENO);
    // The child's own setup failures end it with 127 (chdir, exec) or 126 (setrlimit), and wait
    // reports these like any other exit status.
    if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) ::_exit(127);
    if (launch.memoryLimit != 0 && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
}

ChildProcess::~ChildProcess() {
  wait();
  if (state_->out >= 0) ::close(state_->out);
  if (state_->err >= 0) ::close(state_->err);
}

bool ChildProcess::started() const { return state_->pid > 0; }

ProcessOutcome ChildProcess::wait() {
  State& s = *state_;
  if (s.waited || s.pid <= 0) return s.outcome;
  s.waited = true;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(s.pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done == s.pid && WIFEXITED(status)) s.outcome.exitStatus = WEXITSTATUS(status);
  s.outcome.out = readAll(s.out);
  s.outcome.err = readAll(s.err);
  return s.outcome;
}

ProcessOutcome runProcess(const Launch& launch) { return ChildProcess(launch).wait(); }

std::vector<std::string> currentEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  return entries;
}

}  // namespace pc::test
