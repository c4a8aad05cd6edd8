/*
 * Expands the contour file name, creates the tagged file, and lets writeCheckedOutlines drive the
 * writing through a callback that frames each pocket's contours between a Z record and an end
 * record; the file is closed whatever the check gives.
 */
#include "output/contour_file_rewrite.h"

#include "env/path_expander.h"
#include "output/outline_check.h"
#include "output/outline_list.h"

namespace pc {

int rewriteContourFile(const CheckedArray<Pocket*>& pockets) {
  if (pockets.count < 1) return 0;  // an existing file stays as it is
  const ExpandedName expanded = expandedName(kContourFileName);
  if (expanded.code != EXPAND_OK) return -1;
  TaggedFile file = openTaggedFile(expanded.name.c_str(), kTaggedCreateMode);

  const bool checked = writeCheckedOutlines(pockets, [&](const ContourNode& node, float z, OutlineEntries entries) {
    writeTaggedRecord(file, 'n', z, z);
    writeNodeContours(file, node, entries);
    writeTaggedRecord(file, 'e', 0.0f, 0.0f);
  });
  closeTaggedFile(file);
  return checked ? 0 : -1;
}

}  // namespace pc
