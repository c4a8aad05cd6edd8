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

// Read on every File operation: the vector itself is only looked at when a
// test armed something.
bool anyArmed = false;

}  // namespace

void injectFileFault(const FileFault& fault) {
  armed().push_back({fault, 0});
  anyArmed = true;
}

void clearFileFaults() {
  armed().clear();
  anyArmed = false;
}

std::vector<int> fileFaultCalls() {
  std::vector<int> calls;
  for (const ArmedFault& a : armed()) calls.push_back(a.calls);
  return calls;
}

bool fileFaultStrikes(FileOperation operation, const std::string& name) {
  if (!anyArmed) return false;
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
