// The tool parameters of a run as one finished block: the numeric values of
// "$TMP/outil.par", read, stock-allowance and unit corrected by the reader,
// and read back by key name. The two corrections a run makes to them are
// steps of their own, taken in the order the run needs them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "tool/tool_parameters.h"

namespace pc {

// The machining order that asks for pockets ordered level by level.
inline constexpr std::int32_t kLevelBasedMachiningOrder = 2;

class ToolParameterSet {
 public:
  // A block of `values`, slot s at position s - 1 (kParameterSlots of them).
  explicit ToolParameterSet(std::unique_ptr<float[]> values) : values_(std::move(values)) {}

  // ToolpathNumber, truncated toward zero.
  std::int32_t toolpathNumber() const;
  // CutterCornerRadius and NonBallCutterBodyRadius, in the run's units.
  float cornerRadius() const;
  float bodyRadius() const;
  // MachiningOrder, truncated toward zero.
  std::int32_t machiningOrder() const;
  // MinPocketWidth; 0 or less keeps every pocket.
  float minPocketWidth() const;

  // A body radius below the corner radius describes no real cutter: the
  // body is taken as wide as the corner.
  void raiseBodyRadiusToCornerRadius();
  // The record contour file is always written in level order, whatever the
  // parameter file asked for.
  void forceLevelBasedMachiningOrder();

 private:
  float& value(std::string_view key);
  float value(std::string_view key) const;

  std::unique_ptr<float[]> values_;
};

// Reads "$TMP/outil.par" into a fresh block (its texts are not kept);
// nullopt when the block cannot be allocated. `sources` stand in for the
// zone database and the unit scale of the run.
std::optional<ToolParameterSet> readToolParameterSet();
std::optional<ToolParameterSet> readToolParameterSet(const ParameterSources& sources);

}  // namespace pc
