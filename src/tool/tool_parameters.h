// The tool parameter block: 580 numeric slots and 580 texts of 300 characters,
// read from the toolpath's parameter file, slot s at position s - 1.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "tool/parameter_kind.h"

namespace pc {

inline constexpr int kParameterTextWidth = 300;

// The text half comes from calloc: 174 KB of zeros that a fresh mapping
// already holds, so a run that never writes a text never touches them.
struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};

struct ToolParameters {
  std::unique_ptr<float[]> values;            // zero-filled
  std::unique_ptr<char[], FreeBlock> texts;  // zero-filled, kParameterTextWidth per slot

  float& slot(int s) { return values[static_cast<std::size_t>(s - 1)]; }
};

// Allocates 580 + max(extra, 0) values and texts, zero-filled, stores 580.0 in
// value position max(extra, 0) and returns the text width. A failed
// allocation leaves the corresponding pointer empty.
int allocateToolParameters(ToolParameters& block, int extra);

// Where the reader gets the two things that do not come from the parameter
// file: the text of a zone database record (status >= 1 when found) and the
// unit scale. The defaults ask the work-zone database and the unit scale of
// the run.
struct ParameterSources {
  std::function<int(int, std::span<char>)> zoneText;
  std::function<void(float*)> unitScale;
};

// For tools that show a given parameter file: the file, taken as it stands
// (empty for "$TMP/outil.par"), and where the number of the line that ended
// the reading as a failure goes (0 when none did).
struct ParameterFileRead {
  std::string fileName;
  int* failedLine = nullptr;
};
ParameterSources defaultParameterSources();

// Code of the zone record holding the stock-allowance increment.
inline constexpr int kStockAllowanceRecord = 31;

// Fills slots 1..*slotCount from "$TMP/outil.par", adds the zone's
// stock-allowance increment to StockAllowance and multiplies the length slots by the
// unit scale. Value position 0 receives the outcome: the slot count when the
// file was read to its end or up to the last slot, 0 when it could not be
// opened or a line could not be read or converted.
void readToolParameters(float* values, char* texts, int textWidth, const int* slotCount);
void readToolParameters(float* values, char* texts, int textWidth, const int* slotCount,
                        const ParameterSources& sources);
void readToolParameters(float* values, char* texts, int textWidth, const int* slotCount,
                        const ParameterSources& sources, const ParameterFileRead& file);

}  // namespace pc
