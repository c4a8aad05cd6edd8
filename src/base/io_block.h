// The one-megabyte blocks that record units and result files gather their
// bytes in. A closed file's block is kept for the next file of either kind:
// each fresh megabyte costs its page faults, and a run reads and writes a
// few files one after another.
#pragma once

#include <cstddef>
#include <memory>

namespace pc {

inline constexpr std::size_t kIoBlockSize = std::size_t{1} << 20;
using IoBlock = std::unique_ptr<unsigned char[]>;

// The kept block, or a new one; null when the memory is not there.
IoBlock takeIoBlock();
// Keeps `block` for the next taker; only one is kept, others are freed.
void keepIoBlock(IoBlock block);

}  // namespace pc
