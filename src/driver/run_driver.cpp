// The run of the pocket classifier: one pass through a fixed list of steps,
// each printing its progress line. The early error returns leave the process
// to reclaim what the run holds.
#include "driver/run_driver.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/allocation.h"
#include "base/checked_array.h"
#include "base/fatal_report.h"
#include "contours/contour_info_file.h"
#include "driver/classification.h"
#include "driver/contour_input.h"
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
constexpr std::int32_t kSpareEntries = 10;

// Memory failures of the parameter block end like those of the checked
// arrays: a boxed report and status 1, under the line number the suite's
// support staff know it by.
constexpr const char* kDriverSourceName = "run_driver";
constexpr int kLineParameterBlock = 133;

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
// Each level's nodes are made in one block, sized by the level's contours.
std::vector<ZLevel> groupIntoLevels(ZContour* contours, std::int32_t contourCount, std::int32_t expectedLevels) {
  const auto sameLevel = [contours](std::int32_t i) {
    return static_cast<double>(contours[i].z) == static_cast<double>(contours[i - 1].z);
  };
  std::vector<ZLevel> levels;
  levels.reserve(static_cast<std::size_t>(expectedLevels));
  for (std::int32_t i = 0; i < contourCount; ++i) {
    if (i == 0 || !sameLevel(i)) {
      std::int32_t end = i + 1;
      while (end < contourCount && sameLevel(end)) ++end;
      levels.emplace_back().nodes.reserve(end - i);
    }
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

  ContourInput input = countContours();
  const ContourCounts& counts = input.counts;
  std::printf(" NZ=%d NP=%d NC=%d\n", counts.nz, counts.np, counts.nc);

  allocateRunArrays(input);
  std::printf("\n");
  std::printf(" LOADING Z-CONTOURS...\n");
  const std::int32_t contourCount = loadContours(input);
  if (contourCount < 1) {
    std::printf("%s", kLoadError);
    return 0;
  }
  std::printf(" %d contours\n", contourCount);
  std::printf("\n");
  std::printf(" BUILDING POCKETS IN EACH Z-LEVEL...\n");

  std::vector<ZLevel> levels = groupIntoLevels(input.contours.get(), contourCount, counts.nz + kSpareEntries);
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
  input = ContourInput{};

  removeStaleOffsetError();
  std::printf(" DONE\n\n");
  ordered.reset();
  forest.reset();
  return 0;
}

}  // namespace pc
