/*
 * Gives the POSIX versions of the system fixtures, each a thin wrapper over one system call or a
 * fixed device name; only the full device is ever reported unsupported, and only when /dev/full is
 * not writable.
 */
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

bool makeHardLink(const std::string& existing, const std::string& link) {
  return ::link(existing.c_str(), link.c_str()) == 0;
}

bool makeSymbolicLink(const std::string& target, const std::string& link) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool setPermissionBits(const std::string& path, int bits) { return ::chmod(path.c_str(), static_cast<mode_t>(bits)) == 0; }

int newFilePermissionBits() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once; with a mask
  // of 022, 0666 & ~022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<int>(0666 & ~mask);
}

std::string fullDevice() { return "/dev/full"; }

// Bounded only by the space for arguments and environment together.
std::size_t environmentValueLimit() { return std::size_t{1} << 20; }

std::string nullDevice() { return "/dev/null"; }

std::string readableDevice() { return "/dev/zero"; }

std::function<bool(int)> endedByBreakpointTrap() { return testing::KilledBySignal(SIGTRAP); }

void mirrorStandardOutputOnStandardError() {
  // Flushing first sends output buffered so far to the old standard output before its descriptor
  // is replaced by a copy of standard error's.
  std::fflush(stdout);
  ::dup2(::fileno(stderr), ::fileno(stdout));
}

}  // namespace pc::test
