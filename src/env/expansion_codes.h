// The codes every expansion entry point returns, in a header of their own so
// that the scanner and the search form below the entry points can give them
// without including the entry points.
#pragma once

namespace pc {

inline constexpr int EXPAND_OK = 0;
inline constexpr int EXPAND_UNDEFINED = -43;
inline constexpr int EXPAND_NOT_FOUND = -21;
inline constexpr int EXPAND_SYNTAX = -31;
inline constexpr int EXPAND_BUFFER_TOO_SMALL = -32;
inline constexpr int EXPAND_INVALID_ARGUMENT = -44;
// References that lead back to themselves (directly, through other values or
// through the undefined-value text), or that nest or multiply beyond any real
// name: the expansion is abandoned.
inline constexpr int EXPAND_TOO_DEEP = -45;

}  // namespace pc
