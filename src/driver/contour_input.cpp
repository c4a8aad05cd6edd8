#include "driver/contour_input.h"

#include <algorithm>
#include <utility>

#include "base/fatal_report.h"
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
    // Every contour takes at least four points and a separator, so no more
    // than (bound + 1) / 5 of them can be assembled before one fails.
    const std::int64_t pointCapacity = bound + kSpareEntries;
    const std::int64_t contourCapacity = (bound + 1) / 5 + kSpareEntries;
    input.points = tryAllocateArray<Point>(pointCapacity);
    input.contours = tryAllocateArray<ZContour>(contourCapacity);
    if (input.points.block && input.contours.block) {
      input.pointCapacity = static_cast<std::int32_t>(pointCapacity);
      input.contourCapacity = static_cast<std::int32_t>(contourCapacity);
      input.assembly.emplace(input.points.get(), input.contours.get(), input.contourCapacity, kClosureTolerance);
      input.entries = countAndLoadContourPoints(input.points.get(), input.pointCapacity, *input.assembly,
                                                kDuplicateTolerance, input.counts);
      input.loaded = true;
      return input;
    }
    input.points.block.reset();
    input.contours.block.reset();
  }
  input.counts = countContourInfoFile();
  return input;
}

void allocateRunArrays(ContourInput& input) {
  const std::int64_t pointCapacity = std::int64_t{input.counts.np} + kSpareEntries;
  const std::int64_t contourCapacity = std::int64_t{input.counts.nc} + kSpareEntries;
  if (input.loaded) {
    // The pass's contour array was sized by a bound; when the counts ask for
    // more, the contours move to an array of that size, so that a run whose
    // arrays cannot be had ends in the same report, however it was read.
    if (contourCapacity <= input.contourCapacity) return;
    RunArray<ZContour> contours = allocateArray<ZContour>(contourCapacity);
    if (input.assembly) std::copy_n(input.contours.get(), input.assembly->contourCount(), contours.get());
    input.contours = std::move(contours);
    input.contourCapacity = static_cast<std::int32_t>(contourCapacity);
    return;
  }
  input.points = allocateArray<Point>(pointCapacity);
  input.runZs = allocateArray<float>(contourCapacity);
  input.contours = allocateArray<ZContour>(contourCapacity);
  input.pointCapacity = static_cast<std::int32_t>(pointCapacity);
  input.runCapacity = input.contourCapacity = static_cast<std::int32_t>(contourCapacity);
}

std::int32_t loadContours(ContourInput& input) {
  if (input.assembly) {
    if (input.entries < 1) return 0;
    input.assembly->report();
    return input.assembly->contourCount();
  }
  input.entries = loadContourPoints(input.points.get(), input.pointCapacity, input.runZs.get(),
                                    input.runCapacity, kDuplicateTolerance);
  input.loaded = true;
  if (input.entries < 1) return 0;
  return assembleContours(input.points.get(), input.entries, input.runZs.get(), input.contours.get(),
                          input.contourCapacity, kClosureTolerance);
}

}  // namespace pc
