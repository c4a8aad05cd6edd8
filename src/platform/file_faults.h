// For tests only: makes File operations fail on demand, so that every failure
// path of the readers and writers (no file, a failed read, a short write, a
// failing close) can be reached without a broken disk. Each File operation
// asks here first; with no fault armed that costs one test of a flag.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace pc::platform {

enum class FileOperation { Open, Read, Write, Close };

struct FileFault {
  FileOperation operation = FileOperation::Open;
  // The fault only strikes files whose name contains this; empty: any file.
  std::string nameContains;
  // Matching calls let through before the first failure.
  int skip = 0;
  // Failures before the operation works again; -1: for ever.
  int count = -1;
};

// Arms a fault beside those already armed; the first armed fault that
// matches a call decides it.
void injectFileFault(const FileFault& fault);
void clearFileFaults();
// Matching calls seen by each armed fault so far (failed or let through), in
// the order they were armed.
std::vector<int> fileFaultCalls();

// Arms its faults for one scope, and disarms every fault when it ends.
class ScopedFileFaults {
 public:
  explicit ScopedFileFaults(std::initializer_list<FileFault> faults) {
    for (const FileFault& f : faults) injectFileFault(f);
  }
  ~ScopedFileFaults() { clearFileFaults(); }
  ScopedFileFaults(const ScopedFileFaults&) = delete;
  ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};

namespace detail {
// Set while any fault is armed; read inline so that a byte-at-a-time reader
// pays one test of it and no call.
extern bool faultsArmed;
bool armedFaultStrikes(FileOperation operation, const std::string& name);
}  // namespace detail

// Asked by File: true when the call is to fail.
inline bool fileFaultStrikes(FileOperation operation, const std::string& name) {
  return detail::faultsArmed && detail::armedFaultStrikes(operation, name);
}

}  // namespace pc::platform
