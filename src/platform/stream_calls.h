// The system calls under File that differ between systems: 64-bit offsets,
// the size of an open file, cutting it. One definition each in
// platform_posix.cpp and platform_win32.cpp. Used by file.cpp only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace pc::platform::detail {

bool seekStream(std::FILE* stream, std::int64_t offset);
std::optional<std::int64_t> streamSize(std::FILE* stream);
bool truncateStream(std::FILE* stream, std::int64_t size);
// Creates `name` only when it does not exist, owner-only where the system
// has permission bits, as an unbuffered stream for writing in `stream`.
ExclusiveCreation createNewStream(const std::string& name, std::FILE*& stream);

}  // namespace pc::platform::detail
