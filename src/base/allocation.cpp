/*
 * Sends allocation failures to FatalReport: callers pass their own place, while the new-handler
 * reports failed operator new under the heap source name.
 */
#include "base/allocation.h"

#include "base/fatal_report.h"

namespace pc {

void allocationFailure(const char* where) {
  FatalReport(where, kLineAllocAtConstruction, kMemoryAllocationFailure);
}

namespace {

[[noreturn]] void reportExhaustedHeap() { allocationFailure(kHeapSourceName); }

}  // namespace

void installAllocationPolicy() { std::set_new_handler(reportExhaustedHeap); }

}  // namespace pc
