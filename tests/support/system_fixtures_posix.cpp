#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "support/system_fixtures.h"

namespace pc::test {

const char* unsupported(SystemService service) {
  if (service == SystemService::fullDevice && ::access(fullDevice().c_str(), W_OK) != 0) {
    return "this system has no writable /dev/full";
  }
  return nullptr;
}

bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

std::string fullDevice() { return "/dev/full"; }

// Bounded only by the space for arguments and environment together.
std::size_t environmentValueLimit() { return std::size_t{1} << 20; }

std::string nullDevice() { return "/dev/null"; }

std::string readableDevice() { return "/dev/zero"; }

std::function<bool(int)> endedByBreakpointTrap() { return testing::KilledBySignal(SIGTRAP); }

void mirrorStandardOutputOnStandardError() {
  std::fflush(stdout);
  ::dup2(::fileno(stderr), ::fileno(stdout));
}

}  // namespace pc::test
