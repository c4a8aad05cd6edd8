// The finished tool parameter block of a run and its corrections.
#include "tool/tool_parameter_set.h"

#include <utility>

#include "base/float_truncation.h"
#include "tool/parameter_keys.h"

namespace pc {

namespace {

// Each key is turned into a 1-based slot by parameterSlot, so the accessors below read position
// slot - 1 of values_.
constexpr std::string_view kToolpathNumberKey = "ToolpathNumber";
constexpr std::string_view kCornerRadiusKey = "CutterCornerRadius";
constexpr std::string_view kBodyRadiusKey = "NonBallCutterBodyRadius";
constexpr std::string_view kMachiningOrderKey = "MachiningOrder";
constexpr std::string_view kMinPocketWidthKey = "MinPocketWidth";

}  // namespace

// A key whose slot is 1 reads values_[0]. allocateToolParameters stores the slot count there, and
// readToolParameters then overwrites it with its outcome.
float& ToolParameterSet::value(std::string_view key) {
  return values_[static_cast<std::size_t>(parameterSlot(key) - 1)];
}

float ToolParameterSet::value(std::string_view key) const {
  return values_[static_cast<std::size_t>(parameterSlot(key) - 1)];
}

// Truncation toward zero: 3.7 gives 3 and -3.7 gives -3.
std::int32_t ToolParameterSet::toolpathNumber() const { return truncateToInt32(value(kToolpathNumberKey)); }
float ToolParameterSet::cornerRadius() const { return value(kCornerRadiusKey); }
float ToolParameterSet::bodyRadius() const { return value(kBodyRadiusKey); }
std::int32_t ToolParameterSet::machiningOrder() const { return truncateToInt32(value(kMachiningOrderKey)); }
float ToolParameterSet::minPocketWidth() const { return value(kMinPocketWidthKey); }

// Only ever raises the body radius. With corner 3 and body 2 the body becomes 3, and
// toolDescription then shows BALLEND. A body already wider is kept.
void ToolParameterSet::raiseBodyRadiusToCornerRadius() {
  const float corner = cornerRadius();
  if (corner > bodyRadius()) value(kBodyRadiusKey) = corner;
}

void ToolParameterSet::forceLevelBasedMachiningOrder() {
  value(kMachiningOrderKey) = static_cast<float>(kLevelBasedMachiningOrder);
}

std::optional<ToolParameterSet> readToolParameterSet() { return readToolParameterSet(defaultParameterSources()); }

std::optional<ToolParameterSet> readToolParameterSet(const ParameterSources& sources) {
  ToolParameters block;
  allocateToolParameters(block, 0);
  if (!block.values || !block.texts) return std::nullopt;
  // With extra 0, allocateToolParameters stored kParameterSlots at position 0, so the whole block
  // is read.
  const int slotCount = truncateToInt32(block.values[0]);
  // The run keeps only the numbers: the texts are not filled in, so their
  // block stays untouched.
  readToolParameters(block.values.get(), nullptr, 0, &slotCount, sources);
  // Only the values move into the set. The text half allocated with them is freed when block goes
  // out of scope.
  return ToolParameterSet(std::move(block.values));
}

}  // namespace pc
