/*
 * Holds the out-of-line parts of the unit runtime: buffer acquisition that ends through
 * allocationFailure when no block is available, the single lazily built unit table, and the helper
 * that rewinds a failed record.
 */
#include "fileio/unit_table.h"

#include "base/allocation.h"

namespace pc::fileio::detail {

IoBlock takeUnitBuffer() {
  IoBlock buffer = takeIoBlock();
  if (!buffer) allocationFailure("unit_table");
  return buffer;
}

UnitTable& table() {
  static UnitTable instance;
  return instance;
}

int recordError(Unit& u, std::int64_t start) {
  u.setPosition(start);
  // A pending read error wins over a framing error and is cleared, so the next call on the unit
  // starts without it.
  if (u.readFailed) {
    u.readFailed = false;
    return kIoErrorSystem;
  }
  return kIoErrorRecord;
}

}  // namespace pc::fileio::detail
