// Text lines of the pocket result file and the point writer that turns an
// outline into point and separator lines.
#pragma once

#include <cstdint>

#include "contours/point.h"
#include "output/output_file.h"
#include "output/outline_entries.h"
#include "pockets/level_tree.h"

namespace pc {

// Codes of the result file's lines.
inline constexpr std::int32_t kPointLineCode = -1003;
inline constexpr std::int32_t kPocketEndCode = -1004;
inline constexpr std::int32_t kSeparatorLineCode = 9999;

// Whether the last line written by the point writer was a contour separator.
// One state serves a whole file: it is never cleared between pockets, so the
// leading separator of every outline after the first writes no line.
struct SeparatorState {
  bool lastWasSeparator = false;
};

// "%10.3lf%10.3lf%10.3lf%6d\n"
void writeResultLine(OutputFile& file, float x, float y, float z, std::int32_t code);

// Point lines (x, y, z, code) for the point entries of the node's checked
// outline (see outline_entries.h), one separator line for each run of other
// entries, and a separator line after the last entry unless the last line
// already was one.
void writeNodeOutlineLines(OutputFile& file, const ContourNode& node, float z, std::int32_t code,
                           SeparatorState& state, OutlineEntries entries = OutlineEntries::Mixed);

}  // namespace pc
