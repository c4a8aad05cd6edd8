// The key table of the tool parameter file: for every slot 0..580 its kind
// and its key name. Slot 0 does not exist (kind None, empty name).
#pragma once

#include <string_view>

#include "tool/parameter_kind.h"

namespace pc {

struct ParameterKey {
  ParamKind kind;
  const char* name;
};

extern const ParameterKey kParameterKeyTable[kParameterSlots + 1];

// Key name of slot s; empty outside 1..580.
std::string_view parameterKeyName(int slot);

// Kind of slot s (0..580); ParamKind::None outside.
ParamKind parameterKind(int slot);

// The slot whose key is `name` (the first, for the repeated "_UNUSED_"); 0
// when no slot has it. Code reads a slot by its key name, never by number.
int parameterSlot(std::string_view name);

}  // namespace pc
