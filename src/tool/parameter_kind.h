// How many slots a tool parameter file has and the kinds of value a slot
// holds: shared by the key table and the reader, which both build on it.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int kParameterSlots = 580;

enum class ParamKind : std::int16_t { None = -1, Number = 0, Length = 1, Text = 2, Integer = 3 };

}  // namespace pc
