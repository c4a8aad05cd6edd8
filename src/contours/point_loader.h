// Point loading: the second pass over the contour information file fills the
// run's point array with the contour points in file order, and a Z per
// contour: only a contour's first point gives it its Z, so the Z of the
// others is not kept.
#pragma once

#include <cstdint>

#include "contours/contour_info_file.h"
#include "contours/point.h"
#include "contours/point_runs.h"

namespace pc {

// Stores the points of the file, one separator entry (99999, 99999) between
// consecutive contours; consecutive points of a contour no farther apart
// than `tolerance` in XY are kept once, runs of separator records become one
// entry, and separators at the start and the end are dropped. runZs[r] gets
// the Z of the first point of the r-th run of points, for the first
// `runCapacity` runs; later runs are stored without their Z (the assembly
// refuses that many contours anyway). Returns the number of entries stored,
// or 0 when the file does not open, holds no point, or needs more than
// `capacity` entries.
std::int32_t loadContourPoints(Point* points, std::int32_t capacity, float* runZs, std::int32_t runCapacity,
                               double tolerance);

// Both passes in one: the counts of countContourInfoFile() into `counts` and
// the entries of loadContourPoints(), from a single reading of the file, each
// run handed to `runs` as soon as it is complete (the assembly can then work
// on points still in the cache). The point array must be sized without the
// counts (contourRecordBound() bounds it); with room for fewer entries than
// needed the counts are still whole and 0 entries are returned, though runs
// may have been handed over.
std::int32_t countAndLoadContourPoints(Point* points, std::int32_t capacity, RunSink& runs, double tolerance,
                                       ContourCounts& counts);

}  // namespace pc
