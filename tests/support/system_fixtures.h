// Test fixtures that only some systems can make (FIFOs, a full device,
// owner-only permission bits, an address-space limit), and a redirection of
// standard output for death tests. Each system has its own file; a test asks
// `unsupported` first and skips with the reason it gives.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pc::test {

enum class SystemService {
  fifos,                // named FIFOs in the file system
  fullDevice,           // a device on which every write fails for lack of space
  ownerPermissionBits,  // files readable and writable by their owner only
  memoryLimit,          // a child whose allocations fail above a limit
  fileLinks,            // hard and symbolic links, and permission bits
};

// Why the system the tests run on cannot provide `service`; nullptr when it can.
const char* unsupported(SystemService service);

// Makes a FIFO at `path`; false when that fails (and always where the system
// has none).
bool makeFifo(const std::string& path);

// SystemService::fileLinks: a second name for `existing`, a symbolic link
// to `target`, and the permission bits of a file (set, and those a file made
// now gets). False, or -1, where the system has none.
bool makeHardLink(const std::string& existing, const std::string& link);
bool makeSymbolicLink(const std::string& target, const std::string& link);
bool setPermissionBits(const std::string& path, int bits);
int newFilePermissionBits();

// The name of the device of SystemService::fullDevice.
std::string fullDevice();

// The longest value an environment variable can hold.
std::size_t environmentValueLimit();

// The device that swallows whatever is written to it.
std::string nullDevice();

// A device that can be opened for reading but is no file.
std::string readableDevice();

// The death-test predicate of a process ended by the platform's breakpoint
// trap without a debugger attached.
std::function<bool(int)> endedByBreakpointTrap();

// From here on, standard output is written where standard error goes: a
// death test compares only standard error.
void mirrorStandardOutputOnStandardError();

}  // namespace pc::test
