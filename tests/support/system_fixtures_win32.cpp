#include <windows.h>
#include <io.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "support/system_fixtures.h"

namespace pc::test {

namespace {

// Wine marks its ntdll with an export of its own.
bool underWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

const char* unsupported(SystemService service) {
  switch (service) {
    case SystemService::fifos:
      return "Windows has no FIFOs in its file system (its named pipes live apart, under \\\\.\\pipe\\)";
    case SystemService::fullDevice:
      return "Windows has no device that refuses every write for lack of space";
    case SystemService::ownerPermissionBits:
      return "Windows files carry access lists, not owner permission bits";
    case SystemService::fileLinks:
      return "Windows files carry access lists, not permission bits, and links need privileges";
    case SystemService::memoryLimit:
      // Windows enforces the memory limit of a job object; Wine accepts the
      // limit and ignores it.
      return underWine() ? "Wine does not enforce the memory limit of a job object" : nullptr;
  }
  return nullptr;
}

bool makeFifo(const std::string&) { return false; }
bool makeHardLink(const std::string&, const std::string&) { return false; }
bool makeSymbolicLink(const std::string&, const std::string&) { return false; }
bool setPermissionBits(const std::string&, int) { return false; }
int newFilePermissionBits() { return -1; }

std::string fullDevice() { return {}; }

// 32,767 characters with the terminating NUL.
std::size_t environmentValueLimit() { return 32766; }

std::string nullDevice() { return "NUL"; }

std::string readableDevice() { return "NUL"; }

// An unhandled breakpoint exception ends the process with its code.
std::function<bool(int)> endedByBreakpointTrap() {
  return testing::ExitedWithCode(static_cast<int>(EXCEPTION_BREAKPOINT));
}

void mirrorStandardOutputOnStandardError() {
  std::fflush(stdout);
  ::_dup2(::_fileno(stderr), ::_fileno(stdout));
}

}  // namespace pc::test
