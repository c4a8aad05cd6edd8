// The contour input of a run: the counts of the contour information file,
// the run's point, Z and contour arrays, and the contours cut from them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "contours/contour_assembly.h"
#include "contours/contour_info_file.h"
#include "contours/point.h"
#include "contours/zcontour.h"
#include "platform/platform.h"

namespace pc {

// One of the run's large arrays. Its entries are written by the loaders
// before they are read, so the block is not initialised.
template <typename T>
struct RunArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  struct Release {
    void operator()(T* block) const { platform::releaseLarge(block); }
  };
  std::unique_ptr<T, Release> block;
  T* get() const { return block.get(); }
};

struct ContourInput {
  ContourCounts counts;
  bool loaded = false;          // the points are in (read with the counts)
  std::int32_t entries = 0;     // point array entries stored, once loaded
  std::int32_t pointCapacity = 0;
  std::int32_t runCapacity = 0;
  std::int32_t contourCapacity = 0;
  RunArray<Point> points;
  RunArray<float> runZs;        // the Z of each contour, by position (two passes)
  RunArray<ZContour> contours;
  // The assembly done while the points were read (one pass); its report
  // waits until the loading is announced.
  std::optional<ContourAssembler> assembly;
};

// The counting pass. One reading of the file serves the loading and the
// assembly too when the file's size bounds the arrays: they are sized by the
// bound, and only the pages the entries use are ever touched. Otherwise
// (size unknown, or no memory for the bound) only the counts are taken, and
// the points are read and assembled by loadContours.
ContourInput countContours();

// The arrays the counts size, ten spare entries each; a failed allocation
// ends the run with the boxed memory report.
void allocateRunArrays(ContourInput& input);

// Loads the points (unless the counting pass did) and cuts them into checked
// contours; the number of contours, or 0 when the file could not be used.
std::int32_t loadContours(ContourInput& input);

}  // namespace pc
