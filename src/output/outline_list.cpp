#include "output/outline_list.h"

#include <algorithm>

namespace pc {

std::int64_t nodeOutlineSize(const ContourNode& node) {
  // A separator, then the points (none for a count below one).
  const auto entries = [](const ContourNode& c) { return 1 + std::max<std::int64_t>(c.contour->pointCount, 0); };
  std::int64_t size = entries(node);
  for (const ContourNode* island = node.firstChild; island != nullptr; island = island->nextSibling) {
    size += entries(*island);
  }
  return size;
}

}  // namespace pc
