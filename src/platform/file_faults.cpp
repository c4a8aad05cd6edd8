/*
 * Keeps the test faults armed through file_faults.h in a function-local vector, each with its own
 * count of matching calls, together with the flag that lets File skip the search while nothing is
 * armed.
 */
#include "platform/file_faults.h"

namespace pc::platform {

namespace {

struct ArmedFault {
  FileFault fault;
  int calls = 0;
};

std::vector<ArmedFault>& armed() {
  static std::vector<ArmedFault> faults;
  return faults;
}

}  // namespace

// Read on every File operation: the vector itself is only looked at when a
// test armed something.
bool detail::faultsArmed = false;

void injectFileFault(const FileFault& fault) {
  armed().push_back({fault, 0});
  detail::faultsArmed = true;
}

void clearFileFaults() {
  armed().clear();
  detail::faultsArmed = false;
}

std::vector<int> fileFaultCalls() {
  std::vector<int> calls;
  for (const ArmedFault& a : armed()) calls.push_back(a.calls);
  return calls;
}

// Only the first fault that matches the operation and the name decides the call, and only it
// counts the call. Example: with skip 2 and count 1, calls 0 and 1 pass, call 2 fails and later
// calls pass again; with count -1, every call from 2 on fails.
bool detail::armedFaultStrikes(FileOperation operation, const std::string& name) {
  for (ArmedFault& a : armed()) {
    const FileFault& f = a.fault;
    if (f.operation != operation) continue;
    if (!f.nameContains.empty() && name.find(f.nameContains) == std::string::npos) continue;
    const int call = a.calls++;
    if (call < f.skip) return false;
    return f.count < 0 || call < f.skip + f.count;
  }
  return false;
}

}  // namespace pc::platform
