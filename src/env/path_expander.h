// Path expansion: every file name of the suite is written with references to
// variables ($NAME, $(NAME), ${NAME}) and path lists (?NAME) that are resolved
// here, from the environment, the configuration table and the work zone.
// Every code an entry point does not accept is reported on the warning
// channel ("_Expand("<name>") = error <code>..."); none of them stops the
// process. Separators are normalised to the platform's own.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "env/expansion_codes.h"

namespace pc {

// NUL-terminated names, normalised. On 0 or -43 the result (with its NUL) is
// copied into `destination` when it fits `size`, else -32. `destination` may
// be `source`.
int expandName(const char* source, char* destination, std::size_t size);

// The size of the name buffers the suite has always expanded its file names
// into: the limit of an expanded name, its NUL counted.
inline constexpr std::size_t kExpandedNameSize = 512;

// An expanded name and the code it came with. `name` is the expansion when
// the code is EXPAND_OK or EXPAND_UNDEFINED; on any other code it is the
// name as given, which is what a caller that goes on regardless uses.
struct ExpandedName {
  int code = EXPAND_OK;
  std::string name;
};

// expandName into a buffer of `size` bytes, as one value: a `pattern` longer
// than the buffer is cut to it first, the way copying it into the buffer
// would, and the failures are reported alike.
ExpandedName expandedName(std::string_view pattern, std::size_t size = kExpandedNameSize);

// Fixed-length fields: the source is used up to its last non-blank; on an
// accepted code the destination receives the result, blank-padded.
// expandFileName: search form, accepts 0, -43 (destination all blanks), -21.
int expandFileName(std::string_view source, std::span<char> destination);
// expandText: plain substitution, no normalisation; accepts 0, -43.
int expandText(std::string_view source, std::span<char> destination);
// expandPath: substitution and normalisation; accepts 0, -43.
int expandPath(std::string_view source, std::span<char> destination);

}  // namespace pc
