// The contour information file "$TMP/trxcon.inf" through the whole pipeline:
// counting pass, point loading, assembly (checked against the single reading
// the run takes), levels, pocket building, both
// orders, the width filter and every output form (the level dump with the
// level-based order), written to the scratch directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/checked_array.h"
#include "contours/contour_assembly.h"
#include "contours/contour_info_file.h"
#include "contours/point_loader.h"
#include "fuzz_support.h"
#include "output/contour_file_rewrite.h"
#include "output/level_dump.h"
#include "output/pocket_result_file.h"
#include "output/record_contour_file.h"
#include "pockets/level_order.h"
#include "pockets/level_tree.h"
#include "pockets/pocket_building.h"
#include "pockets/pocket_forest.h"
#include "pockets/width_filter.h"
#include "pockets/zone_order.h"

namespace {

using namespace pc;

// One classification of the loaded contours, as the run does it, with one
// of the outputs written.
void classify(ZContour* contours, std::int32_t contourCount, bool levelBased, double minWidth, int output) {
  std::vector<ZLevel> levels;
  for (std::int32_t i = 0; i < contourCount; ++i) {
    if (i == 0 || !(static_cast<double>(contours[i].z) == static_cast<double>(contours[i - 1].z))) {
      levels.emplace_back();
    }
    addContourToLevel(levels.back(), &contours[i]);
  }
  const auto levelCount = static_cast<std::int32_t>(levels.size());
  if (levelBased) writeLevelDump(levels.data(), levelCount);

  auto forest = std::make_unique<PocketForest>();
  buildPockets(*forest, levels.data(), levelCount);
  std::int32_t pockets = pocketCount(*forest);
  if (minWidth > 0.0) pockets = widthFilter(*forest, minWidth);
  if (pockets <= 0) return;
  CheckedArray<Pocket*> ordered(pockets, 1000);
  const std::int32_t count = levelBased ? levelOrder(*forest, ordered) : zoneOrder(*forest, ordered);
  if (count <= 0) return;
  switch (output) {
    case 0: rewriteContourFile(ordered); break;
    case 1: writeRecordContourFile(ordered); break;
    default: writePocketResultFile(ordered); break;
  }
}

// The single reading the run takes (counting, loading and assembling at
// once into arrays sized by the file's size) must give exactly what the two
// passes gave: the counts, the entries and every contour.
void expectOneReadingAgrees(const ContourCounts& counts, const std::vector<Point>& points, std::int32_t entries,
                            const std::vector<ZContour>& contours, std::int32_t contourCount) {
  const std::int64_t bound = contourRecordBound();
  if (bound < 0) std::abort();  // the file was just written
  std::vector<Point> onePoints(static_cast<std::size_t>(bound + 10));
  std::vector<ZContour> oneContours(static_cast<std::size_t>((bound + 1) / 5 + 10));
  ContourAssembler assembler(onePoints.data(), oneContours.data(), static_cast<std::int32_t>(oneContours.size()), 0.005);
  ContourCounts one;
  const std::int32_t oneEntries = countAndLoadContourPoints(
      onePoints.data(), static_cast<std::int32_t>(onePoints.size()), assembler, 1e-10, one);
  const std::int32_t oneCount = oneEntries < 1 ? 0 : assembler.contourCount();
  if (one.nz != counts.nz || one.np != counts.np || one.nc != counts.nc || oneEntries != entries ||
      oneCount != contourCount) {
    std::abort();
  }
  if (entries > 0 && std::memcmp(onePoints.data(), points.data(), sizeof(Point) * static_cast<std::size_t>(entries)) != 0) {
    std::abort();
  }
  for (std::int32_t i = 0; i < contourCount; ++i) {
    const ZContour& a = contours[static_cast<std::size_t>(i)];
    const ZContour& b = oneContours[static_cast<std::size_t>(i)];
    if (a.points - points.data() != b.points - onePoints.data() || a.pointCount != b.pointCount ||
        std::memcmp(&a.xmin, &b.xmin, 5 * sizeof(float)) != 0) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::fuzz::quietConsole();
  pc::fuzz::scratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pc::fuzz::useAsFile("trxcon.inf", data, size);
  const ContourCounts counts = countContourInfoFile();
  const std::int32_t pointCapacity = counts.np + 10;
  const std::int32_t contourCapacity = counts.nc + 10;
  std::vector<Point> points(static_cast<std::size_t>(pointCapacity));
  std::vector<float> runZs(static_cast<std::size_t>(contourCapacity));
  std::vector<ZContour> contours(static_cast<std::size_t>(contourCapacity));
  const std::int32_t entries =
      loadContourPoints(points.data(), pointCapacity, runZs.data(), contourCapacity, 1e-10);
  const std::int32_t contourCount =
      entries < 1 ? 0 : assembleContours(points.data(), entries, runZs.data(), contours.data(), contourCapacity, 0.005);
  expectOneReadingAgrees(counts, points, entries, contours, contourCount);
  if (contourCount < 1) return 0;
  // The order, the width filter and the output are chosen by the length of
  // the input, so that the bytes stay a plain contour file: mutations that
  // add or drop bytes move an input through every combination.
  const bool levelBased = size % 2 == 0;
  const double minWidth = size / 2 % 2 == 0 ? 0.0 : 1.0;
  // The result file is named relative to the current directory: it goes to
  // the scratch directory, and libFuzzer keeps its own relative names.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(pc::fuzz::scratchDirectory());
  classify(contours.data(), contourCount, levelBased, minWidth, static_cast<int>(size / 4 % 3));
  std::filesystem::current_path(here);
  return 0;
}
