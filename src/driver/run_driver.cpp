// The run of the pocket classifier: one pass through a fixed list of steps,
// each printing its progress line. The early error returns leave the process
// to reclaim what the run holds.
#include "driver/run_driver.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/allocation.h"
#include "base/checked_array.h"
#include "base/fatal_report.h"
#include "contours/contour_assembly.h"
#include "contours/contour_info_file.h"
#include "contours/point_loader.h"
#include "driver/classification.h"
#include "driver/run_mode.h"
#include "env/path_expander.h"
#include "output/contour_file_rewrite.h"
#include "output/level_dump.h"
#include "output/pocket_result_file.h"
#include "output/record_contour_file.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "pockets/level_order.h"
#include "pockets/level_tree.h"
#include "pockets/pocket_building.h"
#include "pockets/pocket_forest.h"
#include "pockets/width_filter.h"
#include "pockets/zone_order.h"
#include "tool/program_version.h"
#include "tool/tool_description.h"
#include "tool/tool_naming.h"
#include "tool/tool_parameter_set.h"
#include "tool/tool_view.h"
#include "tool/unit_scale.h"

namespace pc {

namespace {

constexpr const char* kStarLine53 = "*****************************************************\n";
constexpr const char* kLoadError = " *** ERROR : while loading trxcon.inf\n";
constexpr double kDuplicateTolerance = 1e-10;
constexpr double kClosureTolerance = 0.005;
constexpr std::int32_t kSpareEntries = 10;

// Memory failures of the run's own arrays end like those of the checked
// arrays: a boxed report and status 1.
constexpr const char* kDriverSourceName = "run_driver";
// Line numbers the suite's support staff know the driver's allocation
// failures by: the run's point and contour arrays, the parameter block.
constexpr int kLineRunArrays = 76;
constexpr int kLineParameterBlock = 133;

// One of the run's large arrays. Its entries are written by the loaders
// before they are read, so the block is not initialised here.
template <typename T>
struct RunArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  struct Release {
    void operator()(T* block) const { platform::releaseLarge(block); }
  };
  std::unique_ptr<T, Release> block;
  T* get() const { return block.get(); }
};

template <typename T>
RunArray<T> allocateArray(std::int64_t entries) {
  RunArray<T> array;
  if (entries > 0 && entries <= INT32_MAX) {
    array.block.reset(static_cast<T*>(platform::allocateLarge(static_cast<std::size_t>(entries) * sizeof(T))));
  }
  if (!array.block) FatalReport(kDriverSourceName, kLineRunArrays, kMemoryAllocationFailure);
  return array;
}

// The point array and the contour arrays (a contour and its Z) of the run,
// sized by the counting pass with ten spare entries each.
struct RunArrays {
  std::int32_t pointCapacity = 0;
  std::int32_t contourCapacity = 0;
  RunArray<Point> points;
  RunArray<float> runZs;
  RunArray<ZContour> contours;
};

RunArrays allocateRunArrays(const ContourCounts& counts) {
  RunArrays arrays;
  const std::int64_t pointCapacity = std::int64_t{counts.np} + kSpareEntries;
  const std::int64_t contourCapacity = std::int64_t{counts.nc} + kSpareEntries;
  arrays.points = allocateArray<Point>(pointCapacity);
  arrays.runZs = allocateArray<float>(contourCapacity);
  arrays.contours = allocateArray<ZContour>(contourCapacity);
  arrays.pointCapacity = static_cast<std::int32_t>(pointCapacity);
  arrays.contourCapacity = static_cast<std::int32_t>(contourCapacity);
  return arrays;
}

// Loads the points and cuts them into checked contours; the number of
// contours, or 0 when the file could not be used.
std::int32_t loadContours(RunArrays& arrays) {
  const std::int32_t entries = loadContourPoints(arrays.points.get(), arrays.pointCapacity, arrays.runZs.get(),
                                                 arrays.contourCapacity, kDuplicateTolerance);
  if (entries < 1) return 0;
  return assembleContours(arrays.points.get(), entries, arrays.runZs.get(), arrays.contours.get(),
                          arrays.contourCapacity, kClosureTolerance);
}

void writeOutput(RunMode mode, const CheckedArray<Pocket*>& ordered) {
  switch (mode) {
    case RunMode::ContourFileRewrite: rewriteContourFile(ordered); break;
    case RunMode::RecordContourFile: writeRecordContourFile(ordered); break;
    case RunMode::PocketResultFile: writePocketResultFile(ordered); break;
    case RunMode::LevelDumpThenRecords: break;  // runs as RecordContourFile after the dump
  }
}

void printBanner() {
  std::printf("%s", kStarLine53);
  std::printf("***          POCKET CLASSIFICATION\n");
  std::printf("***\n");
  std::printf("***      (Version : %d)\n", static_cast<int>(programVersion()));
  std::printf("%s", kStarLine53);
}

float runUnitScale() {
  float scale = 1.0f;
  unitScale(&scale);
  return scale;
}

ToolParameterSet readToolParametersOrReport() {
  std::optional<ToolParameterSet> parameters = readToolParameterSet();
  if (!parameters) FatalReport(kDriverSourceName, kLineParameterBlock, kMemoryAllocationFailure);
  return std::move(*parameters);
}

// The tool view of the toolpath ("outil<number>.mul"), scaled to the run's
// units; a toolpath without one keeps the view it has.
void loadToolView(const ToolParameterSet& parameters, float scale) {
  loadView(kToolViewKind, static_cast<double>(scale), toolFilePath(parameters.toolpathNumber(), ".mul"));
}

void printToolLine(const ToolParameterSet& parameters, float scale) {
  std::printf("\n");
  std::printf("%s\n", toolDescription(parameters, scale).c_str());
  std::printf("\n");
  std::printf(" INITIALIZATION...\n");
}

// Consecutive contours of exactly equal Z form one level; a Z that comes
// back after another opens a new level. The level list grows as needed, so
// contours closer in Z than the counting tolerance cannot overrun it.
std::vector<ZLevel> groupIntoLevels(ZContour* contours, std::int32_t contourCount, std::int32_t expectedLevels) {
  std::vector<ZLevel> levels;
  levels.reserve(static_cast<std::size_t>(expectedLevels));
  for (std::int32_t i = 0; i < contourCount; ++i) {
    const bool opensLevel =
        i == 0 || !(static_cast<double>(contours[i].z) == static_cast<double>(contours[i - 1].z));
    if (opensLevel) levels.emplace_back();
    addContourToLevel(levels.back(), &contours[i]);
  }
  return levels;
}

std::int32_t orderPockets(Classification classification, PocketForest& forest, CheckedArray<Pocket*>& ordered) {
  return classification == Classification::LevelBased ? levelOrder(forest, ordered) : zoneOrder(forest, ordered);
}

// Marks a run that ends without any pocket to write.
void writeEmptyResultMarker() {
  const std::string name = expandedName("$TMP/errvide.tmp").name;
  platform::FileMode mode;
  mode.access = platform::FileAccess::Create;
  mode.translation = platform::Translation::Text;
  platform::File marker;
  marker.open(name, mode);  // an empty file: closed again at once
}

void removeStaleOffsetError() {
  const std::string name = expandedName("$TMP/offset2.err").name;
  // Only a regular file: a FIFO of that name would block the open for ever.
  platform::FileMode mode;
  mode.kinds = platform::FileKinds::RegularOnly;
  if (platform::File stale; stale.open(name, mode)) {
    stale.close();
    std::remove(name.c_str());
  }
}

}  // namespace

int runPocketClassifier(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  printBanner();

  RunMode mode = runModeFromArguments(argc, argv);
  const float scale = runUnitScale();
  ToolParameterSet parameters = readToolParametersOrReport();
  loadToolView(parameters, scale);
  parameters.raiseBodyRadiusToCornerRadius();
  printToolLine(parameters, scale);

  const ContourCounts counts = countContourInfoFile();
  std::printf(" NZ=%d NP=%d NC=%d\n", counts.nz, counts.np, counts.nc);

  RunArrays arrays = allocateRunArrays(counts);
  std::printf("\n");
  std::printf(" LOADING Z-CONTOURS...\n");
  const std::int32_t contourCount = loadContours(arrays);
  if (contourCount < 1) {
    std::printf("%s", kLoadError);
    return 0;
  }
  std::printf(" %d contours\n", contourCount);
  std::printf("\n");
  std::printf(" BUILDING POCKETS IN EACH Z-LEVEL...\n");

  std::vector<ZLevel> levels = groupIntoLevels(arrays.contours.get(), contourCount, counts.nz + kSpareEntries);
  const auto levelCount = static_cast<std::int32_t>(levels.size());
  std::printf(" %d z-levels\n", levelCount);

  if (mode == RunMode::LevelDumpThenRecords) {
    writeLevelDump(levels.data(), levelCount);
    mode = RunMode::RecordContourFile;
  }

  std::printf("\n");
  if (mode == RunMode::RecordContourFile) parameters.forceLevelBasedMachiningOrder();
  const Classification classification = classificationFor(levels.size(), parameters);
  std::printf("%s", classificationLine(classification));

  auto forest = makeOrReport<PocketForest>("run_driver");
  buildPockets(*forest, levels.data(), levelCount);
  std::int32_t pockets = pocketCount(*forest);
  std::printf(" %d pockets\n", pockets);

  const float minWidth = parameters.minPocketWidth();
  if (minWidth > 0.0f) {
    pockets = widthFilter(*forest, static_cast<double>(minWidth));
    if (pockets <= 0) {
      writeEmptyResultMarker();
      return 0;
    }
    std::printf(" %d pockets [width > %.3fmm]\n", pockets, static_cast<double>(minWidth));
  }

  auto ordered = makeOrReport<CheckedArray<Pocket*>>("run_driver", pockets, 1000);
  const std::int32_t orderedCount = orderPockets(classification, *forest, *ordered);
  if (orderedCount <= 0) {
    writeEmptyResultMarker();
    return 0;
  }

  writeOutput(mode, *ordered);

  levels.clear();
  arrays = RunArrays{};

  removeStaleOffsetError();
  std::printf(" DONE\n\n");
  ordered.reset();
  forest.reset();
  return 0;
}

}  // namespace pc
