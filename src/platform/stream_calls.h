// The system calls under File that differ between systems: opening existing
// files without waiting, exclusive creation, 64-bit offsets, the size of an
// open file, cutting it, reading a byte. One definition each in
// platform_posix.cpp and platform_win32.cpp, but for the inline byte read
// below. Used by file.cpp only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace pc::platform::detail {

// Opens an existing file for reading with the standard I/O `mode` ("rb" or
// "r+b") without ever blocking: a FIFO or a socket is refused, and with
// `regularOnly` anything but a regular file (a device, a directory) too. A
// refused file is reported like one that cannot be opened: nullptr.
std::FILE* openExistingStream(const std::string& name, const char* mode, bool regularOnly);

// Opens `name` for writing with the standard I/O `mode` ("wb", "w+b" ...)
// as fopen does, except that an existing regular file is not emptied:
// `kept` is its size, 0 when there is nothing to keep (the file is new, or
// is no regular file, or the system empties it on open).
std::FILE* openOverwritingStream(const std::string& name, const char* mode, std::int64_t& kept);

bool seekStream(std::FILE* stream, std::int64_t offset);
// getc without the stream's lock where the system has one (a File's stream
// is never shared between threads): the next byte, or EOF. Inline, because
// line readers call it for every byte.
inline int readStreamByte(std::FILE* stream) {
#ifdef _WIN32
  return std::getc(stream);
#else
  return getc_unlocked(stream);
#endif
}
std::optional<std::int64_t> streamSize(std::FILE* stream);
bool truncateStream(std::FILE* stream, std::int64_t size);
// Creates `name` only when it does not exist, owner-only where the system
// has permission bits, as a stream for writing in `stream`.
ExclusiveCreation createNewStream(const std::string& name, std::FILE*& stream);

}  // namespace pc::platform::detail
