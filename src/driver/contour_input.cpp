#include "driver/contour_input.h"

#include "base/fatal_report.h"
#include "contours/contour_assembly.h"
#include "contours/point_loader.h"

namespace pc {

namespace {

constexpr double kDuplicateTolerance = 1e-10;
constexpr double kClosureTolerance = 0.005;
constexpr std::int64_t kSpareEntries = 10;

// Memory failures of the run's own arrays end like those of the checked
// arrays: a boxed report and status 1. The line number is the one the
// suite's support staff know the run arrays' failures by.
constexpr const char* kDriverSourceName = "run_driver";
constexpr int kLineRunArrays = 76;

template <typename T>
RunArray<T> tryAllocateArray(std::int64_t entries) {
  RunArray<T> array;
  if (entries > 0 && entries <= INT32_MAX) {
    array.block.reset(static_cast<T*>(platform::allocateLarge(static_cast<std::size_t>(entries) * sizeof(T))));
  }
  return array;
}

template <typename T>
RunArray<T> allocateArray(std::int64_t entries) {
  RunArray<T> array = tryAllocateArray<T>(entries);
  if (!array.block) FatalReport(kDriverSourceName, kLineRunArrays, kMemoryAllocationFailure);
  return array;
}

}  // namespace

ContourInput countContours() {
  ContourInput input;
  const std::int64_t bound = contourRecordBound();
  if (bound >= 0) {
    const std::int64_t capacity = bound + kSpareEntries;
    input.points = tryAllocateArray<Point>(capacity);
    input.runZs = tryAllocateArray<float>(capacity);
    if (input.points.block && input.runZs.block) {
      input.pointCapacity = input.runCapacity = static_cast<std::int32_t>(capacity);
      input.entries = countAndLoadContourPoints(input.points.get(), input.pointCapacity, input.runZs.get(),
                                                input.runCapacity, kDuplicateTolerance, input.counts);
      input.loaded = true;
      return input;
    }
    input.points.block.reset();
    input.runZs.block.reset();
  }
  input.counts = countContourInfoFile();
  return input;
}

void allocateRunArrays(ContourInput& input) {
  const std::int64_t contourCapacity = std::int64_t{input.counts.nc} + kSpareEntries;
  if (!input.loaded) {
    const std::int64_t pointCapacity = std::int64_t{input.counts.np} + kSpareEntries;
    input.points = allocateArray<Point>(pointCapacity);
    input.runZs = allocateArray<float>(contourCapacity);
    input.pointCapacity = static_cast<std::int32_t>(pointCapacity);
    input.runCapacity = static_cast<std::int32_t>(contourCapacity);
  }
  input.contours = allocateArray<ZContour>(contourCapacity);
  input.contourCapacity = static_cast<std::int32_t>(contourCapacity);
}

std::int32_t loadContours(ContourInput& input) {
  if (!input.loaded) {
    input.entries = loadContourPoints(input.points.get(), input.pointCapacity, input.runZs.get(),
                                      input.runCapacity, kDuplicateTolerance);
    input.loaded = true;
  }
  if (input.entries < 1) return 0;
  return assembleContours(input.points.get(), input.entries, input.runZs.get(), input.contours.get(),
                          input.contourCapacity, kClosureTolerance);
}

}  // namespace pc
