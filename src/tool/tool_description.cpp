// The tool line: the cutter's shape named from its two radii.
#include "tool/tool_description.h"

#include <cstdio>
#include <vector>

#include "tool/tool_naming.h"

namespace pc {

namespace {

// printf into a string as long as the text needs: radii of any float, the
// infinite and NaN ones included, are shown whole.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return {};
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), format, args...);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string toolDescription(const ToolParameterSet& parameters, float scale) {
  const float shownCorner = parameters.cornerRadius() / scale;
  const float shownBody = parameters.bodyRadius() / scale;
  const char* label = toolNumberText(parameters.toolpathNumber());
  if (shownCorner == 0.0f) {
    return formatted(" Tool : #%s FLATEND(R=%.2fmm)", label, static_cast<double>(shownBody));
  }
  if (shownCorner == shownBody) {
    return formatted(" Tool : #%s BALLEND(r=%.2fmm)", label, static_cast<double>(shownCorner));
  }
  return formatted(" Tool : #%s BULLNOSE(r=%.2fmm,R=%.2fmm)", label, static_cast<double>(shownCorner),
                   static_cast<double>(shownBody));
}

}  // namespace pc
