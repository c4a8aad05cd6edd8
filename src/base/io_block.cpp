#include "base/io_block.h"

#include <new>
#include <utility>

namespace pc {

namespace {

IoBlock& keptBlock() {
  static IoBlock kept;
  return kept;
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
