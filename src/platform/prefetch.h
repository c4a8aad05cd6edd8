// A hint to the processor that an address will be read soon: its cache line
// is fetched without the program waiting for it. Compilers spell it each
// their own way; where none is known the hint is dropped, which changes
// speed only.
#pragma once

namespace pc::platform {

inline void prefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address, 0, 3);
#else
  static_cast<void>(address);
#endif
}

}  // namespace pc::platform
