/*
 * Hands out heap blocks behind a 16-byte header that holds their size, kind and serial, and keeps
 * byte counters per kind with a cap on permanent bytes. Every address given out is kept in a live
 * set; freed and moved-away addresses go into a bounded map of recent releases, so _Wrealloc and
 * _Wfree check an address by lookup before reading any header and send double frees and foreign
 * pointers to fatal. A settable seam function can make malloc or realloc fail for a given size.
 */
#include "memory/tracked_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "env/diagnostic_channels.h"

namespace pc {

namespace {

// The caller's address is just past this header; at 16 bytes it keeps the caller's area on
// malloc's alignment up to 16.
struct BlockHeader {
  std::uint64_t size;
  // A BlockKind value; set to Released before the block goes back to the heap.
  std::uint32_t kind;
  std::uint32_t serial;
};
static_assert(sizeof(BlockHeader) == 16, "the block header is 16 bytes");

constexpr std::size_t headerSize = sizeof(BlockHeader);
// Permanent blocks below this size are never refused by the maximum.
constexpr std::size_t smallBlockLimit = 1025;

MemoryCounters counters{0, 0, 0, 4294967295ull};
HeapFailureSeam heapSeam = nullptr;

// The C heap reuses a released header at once, so the blocks are also known
// by address: the live ones, and the most recent released ones with their
// serials. A foreign or stale pointer is then recognised without reading
// memory that is not ours.
constexpr std::size_t releasedMemory = 4096;
std::unordered_set<const void*>& liveBlocks() {
  static std::unordered_set<const void*> blocks;
  return blocks;
}
struct ReleasedBlocks {
  std::unordered_map<const void*, std::uint32_t> serials;
  std::deque<const void*> order;
};
ReleasedBlocks& releasedBlocks() {
  static ReleasedBlocks blocks;
  return blocks;
}

void registerLive(const void* address) {
  liveBlocks().insert(address);
  releasedBlocks().serials.erase(address);  // the heap reused it
}

void registerReleased(const void* address, std::uint32_t serial) {
  liveBlocks().erase(address);
  ReleasedBlocks& released = releasedBlocks();
  // The second result is true only for a new key, so an address released again while remembered
  // keeps its place and takes the newer serial; beyond 4096 addresses the oldest are forgotten.
  if (released.serials.insert_or_assign(address, serial).second) released.order.push_back(address);
  while (released.order.size() > releasedMemory) {
    released.serials.erase(released.order.front());
    released.order.pop_front();
  }
}

std::optional<std::uint32_t> releasedSerial(const void* address) {
  const auto& serials = releasedBlocks().serials;
  const auto it = serials.find(address);
  if (it == serials.end()) return std::nullopt;
  return it->second;
}

bool seamRefuses(HeapCall call, std::size_t bytes) { return heapSeam != nullptr && heapSeam(call, bytes); }

void* heapAllocate(std::size_t bytes) { return seamRefuses(HeapCall::Allocate, bytes) ? nullptr : std::malloc(bytes); }

void* heapResize(void* area, std::size_t bytes) {
  return seamRefuses(HeapCall::Resize, bytes) ? nullptr : std::realloc(area, bytes);
}

// Steps back one header from the caller's address.
BlockHeader* headerOf(void* address) { return static_cast<BlockHeader*>(address) - 1; }

std::string format(const char* pattern, unsigned long long a, unsigned long long b) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// True when `size` more permanent bytes would reach the maximum.
bool reachesMaximum(std::uint64_t inUse, std::uint64_t size) {
  // Written so nothing can wrap: with maximum 1000 and 900 in use, 100 more bytes reach it and 99
  // do not.
  return inUse >= counters.permanentMaximum || size >= counters.permanentMaximum - inUse;
}

void addInUse(BlockKind kind, std::uint64_t size) {
  counters.bytesInUse += size;
  if (kind == BlockKind::Permanent) counters.permanentBytesInUse += size;
}

void subtractInUse(BlockKind kind, std::uint64_t size) {
  counters.bytesInUse -= size;
  if (kind == BlockKind::Permanent) counters.permanentBytesInUse -= size;
}

const char* reallocMisuse(std::uint32_t kind) {
  switch (kind) {
    case static_cast<std::uint32_t>(BlockKind::Permanent):
      return "Trying to reallocp permanent allocated memory#%u";
    case static_cast<std::uint32_t>(BlockKind::Temporary):
      return "Trying to reallocp temporary allocated memory#%u";
    case static_cast<std::uint32_t>(BlockKind::Released):
      return "Trying to reallocp previously freed memory #%u";
    default:
      return "Trying to reallocp unallocated or corrupt memory #%u";
  }
}

}  // namespace

// Permanent requests of 1025 bytes or more are refused when they would reach the maximum; smaller
// ones and temporary ones are never capped.
void* _Wmalloc(BlockKind kind, std::size_t size) {
  if (kind == BlockKind::Permanent && size >= smallBlockLimit &&
      reachesMaximum(counters.permanentBytesInUse, size)) {
    warning(format("_Wmalloc: allocating %llu bytes would exceed maximum of %llu", size, counters.permanentMaximum));
    return nullptr;
  }
  // Sizes that would wrap when the header is added count as a failed allocation.
  auto* header = static_cast<BlockHeader*>(size <= SIZE_MAX - headerSize ? heapAllocate(size + headerSize) : nullptr);
  if (header == nullptr) {
    warning(format("_Wmalloc: unable to allocate %llu bytes", size, 0));
    return nullptr;
  }
  registerLive(header + 1);
  header->size = size;
  header->kind = static_cast<std::uint32_t>(kind);
  // Serials are 32-bit and wrap after 2^32 blocks.
  header->serial = counters.nextSerial++;
  addInUse(kind, size);
  return header + 1;
}

void* _Wrealloc(BlockKind kind, void* address, std::size_t size) {
  if (address == nullptr) return _Wmalloc(kind, size);
  // A header is read only for a live address; a released serial is looked up only otherwise.
  const bool live = liveBlocks().count(address) != 0;
  const std::optional<std::uint32_t> released = live ? std::nullopt : releasedSerial(address);
  BlockHeader* header = headerOf(address);
  // A live block of another kind is misuse too, reported with the kind and serial from its header.
  if (!live || header->kind != static_cast<std::uint32_t>(kind)) {
    char text[96];
    if (live) {
      std::snprintf(text, sizeof text, reallocMisuse(header->kind), header->serial);
    } else if (released) {
      std::snprintf(text, sizeof text, reallocMisuse(static_cast<std::uint32_t>(BlockKind::Released)), *released);
    } else {
      std::snprintf(text, sizeof text, "Trying to reallocp unallocated or corrupt memory #-1");
    }
    fatal(text);
    return nullptr;
  }
  const std::uint64_t oldSize = header->size;
  // Only growth of a large permanent block is capped, counting its old size out of use first, e.g.
  // 900 in use with an old size of 400 checks the new size against 500 in use.
  if (kind == BlockKind::Permanent && size > oldSize && size >= smallBlockLimit &&
      reachesMaximum(counters.permanentBytesInUse - oldSize, size)) {
    return nullptr;
  }
  BlockHeader* moved = nullptr;
  if (size <= SIZE_MAX - headerSize) {
    // Released while the heap call runs; the copy in the new area gets the caller's kind back at
    // the end and the failure path restores it.
    header->kind = static_cast<std::uint32_t>(BlockKind::Released);
    moved = static_cast<BlockHeader*>(heapResize(header, size + headerSize));
    if (moved == nullptr) {
      // The heap could not resize in place or move: copy into a new area and
      // give the old one back.
      moved = static_cast<BlockHeader*>(heapAllocate(size + headerSize));
      if (moved != nullptr) {
        // Copies the header and the smaller of the old and new sizes.
        std::memcpy(moved, header, headerSize + (size < oldSize ? size : oldSize));
        std::free(header);
      }
    }
  }
  // An unchanged address was resized in place and stays registered as live.
  if (moved != nullptr && moved != header) {
    // The old address is stale now: a later use of it is a use of freed memory.
    registerReleased(address, moved->serial);
    registerLive(moved + 1);
  }
  // On failure the old block is still live with its old size.
  if (moved == nullptr) {
    header->kind = static_cast<std::uint32_t>(kind);  // still the caller's block, unchanged
    warning(format("_Wrealloc: unable to increase size from %llu to %llu.", oldSize, size));
    return nullptr;
  }
  moved->size = size;
  moved->kind = static_cast<std::uint32_t>(kind);
  subtractInUse(kind, oldSize);
  addInUse(kind, size);
  return moved + 1;
}

// Returns 0, or -1 after fatal for null, a freed or unknown address, or a live block of neither
// kind; null is an error here, not a no-op.
int _Wfree(void* address) {
  const bool live = address != nullptr && liveBlocks().count(address) != 0;
  BlockHeader* header = live ? headerOf(address) : nullptr;
  if (header != nullptr && (header->kind == static_cast<std::uint32_t>(BlockKind::Permanent) ||
                            header->kind == static_cast<std::uint32_t>(BlockKind::Temporary))) {
    subtractInUse(static_cast<BlockKind>(header->kind), header->size);
  } else {
    const bool released = !live && address != nullptr && releasedSerial(address).has_value();
    fatal(released ? "Trying to free previously freed memory" : "Trying to free unallocated or corrupt memory");
    return -1;
  }
  // Marked before free so the stale header no longer reads as a live kind.
  header->kind = static_cast<std::uint32_t>(BlockKind::Released);
  registerReleased(address, header->serial);
  std::free(header);
  return 0;
}

MemoryCounters memoryCounters() { return counters; }

// Returns the previous maximum so a caller can restore it.
std::uint64_t setPermanentMaximum(std::uint64_t maximum) {
  const std::uint64_t previous = counters.permanentMaximum;
  counters.permanentMaximum = maximum;
  return previous;
}

HeapFailureSeam setHeapFailureSeam(HeapFailureSeam seam) {
  const HeapFailureSeam previous = heapSeam;
  heapSeam = seam;
  return previous;
}

}  // namespace pc
