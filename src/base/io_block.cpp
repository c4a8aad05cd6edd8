#include "base/io_block.h"

#include <new>
#include <utility>

namespace pc {

namespace {

// Never destroyed: files still open when the process exits hand their blocks
// back from static destructors, after this would have gone.
IoBlock& keptBlock() {
  static IoBlock* const kept = new IoBlock;
  return *kept;
}

}  // namespace

IoBlock takeIoBlock() {
  if (keptBlock()) return std::move(keptBlock());
  return IoBlock(new (std::nothrow) unsigned char[kIoBlockSize]);
}

void keepIoBlock(IoBlock block) {
  if (block && !keptBlock()) keptBlock() = std::move(block);
}

}  // namespace pc
