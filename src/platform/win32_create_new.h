// What a refused exclusive creation (CreateFileW with CREATE_NEW) means on
// Windows, apart from the call so that it can be checked with the documented
// error codes. Used by the Windows platform layer only.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pc::platform::win32 {

// `error`: GetLastError after the refused creation; `attributes`:
// GetFileAttributesW of the name afterwards (INVALID_FILE_ATTRIBUTES,
// 0xFFFFFFFF, when that failed too) and `attributesError` its GetLastError.
ExclusiveCreation refusedCreation(std::uint32_t error, std::uint32_t attributes, std::uint32_t attributesError);

}  // namespace pc::platform::win32
