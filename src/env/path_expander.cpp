// The entry points of path expansion and the warning that reports the
// codes their callers do not accept.
#include "env/path_expander.h"

#include <cstring>
#include <optional>
#include <string>

#include "env/diagnostic_channels.h"
#include "env/expansion_watch.h"
#include "env/fixed_field.h"
#include "env/reference_scanner.h"
#include "env/search_form.h"
#include "env/separators.h"
#include "platform/platform.h"

namespace pc {

namespace {

// `source` is nullopt when the caller gave no source at all.
void reportFailure(std::optional<std::string_view> source, int code, std::size_t size) {
  // Builds one warning line: the source in quotes, or <nullptr>, then the numeric code and, for
  // four known codes, a short phrase; any other code, such as EXPAND_NOT_FOUND, keeps only its
  // number.
  std::string line = "_Expand(";
  if (!source) {
    line += "<nullptr>";
  } else {
    line += '"';
    line += *source;
    line += '"';
  }
  line += ") = error " + std::to_string(code);
  switch (code) {
    case EXPAND_INVALID_ARGUMENT:
      line += " - invalid argument";
      break;
    case EXPAND_BUFFER_TOO_SMALL:
      line += " - buffer size " + std::to_string(size) + " too small";
      // Lets a developer stop where an undersized buffer is met.
      if (platform::getEnv("TRX_BUFFER_TOO_SMALL_OPTION") == "crash") platform::breakpointTrap();
      break;
    case EXPAND_SYNTAX:
      line += " - syntax error";
      break;
    case EXPAND_TOO_DEEP:
      line += " - references nested too deeply";
      break;
    default:
      break;
  }
  warning(line);
}

// Copies an accepted result into a fixed-length field, blank-padded.
int storeField(int code, const std::string& result, std::span<char> destination) {
  // A fixed field holds no terminator, so a result exactly as long as the field fits: an 8-byte
  // field takes 8 characters and refuses 9.
  if (result.size() > destination.size()) return EXPAND_BUFFER_TOO_SMALL;
  setField(destination, result);
  return code;
}

int normalisedExpansion(std::string_view source, std::string& result) {
  const int code = substituteReferences(source, result);
  // On a hard error the scanner has left the result empty, so only accepted results are
  // normalised.
  if (!isHardExpansionError(code)) normaliseSeparators(result);
  return code;
}

}  // namespace

int expandName(const char* source, char* destination, std::size_t size) {
  watchBufferSize(source, size, kCStringFormat);
  // Stays EXPAND_INVALID_ARGUMENT when either pointer is null; the buffer size is watched even
  // then.
  int code = EXPAND_INVALID_ARGUMENT;
  std::string result;
  if (source != nullptr && destination != nullptr) code = normalisedExpansion(source, result);
  if (!isHardExpansionError(code)) {
    // The whole result exists before the copy: `destination` may be `source`.
    if (result.size() + 1 > size) {
      // The terminator needs a byte of its own: with size 10 a 9-character result fits and a
      // 10-character one does not.
      code = EXPAND_BUFFER_TOO_SMALL;
    } else {
      std::memcpy(destination, result.c_str(), result.size() + 1);
      return code;
    }
  }
  reportFailure(source != nullptr ? std::optional<std::string_view>(source) : std::nullopt, code, size);
  return code;
}

ExpandedName expandedName(std::string_view pattern, std::size_t size) {
  // The pattern is first cut to size - 1 characters, so a 600-character pattern with the default
  // 512 becomes 511; size 0 leaves it empty, and expandName then reports the buffer too small.
  ExpandedName expanded{EXPAND_OK, std::string(pattern.substr(0, size > 0 ? size - 1 : 0))};
  std::string destination(size, '\0');
  expanded.code = expandName(expanded.name.c_str(), destination.data(), size);
  // The buffer is read up to its first NUL; on a hard error the cut pattern is kept as the name.
  if (!isHardExpansionError(expanded.code)) expanded.name.assign(destination.c_str());
  return expanded;
}

int expandFileName(std::string_view source, std::span<char> destination) {
  const std::string name(fieldText(source));
  watchBufferSize(name.c_str(), destination.size(), kFixedFieldFormat);
  std::string result;
  int code = expandSearchForm(name, result);
  // An undefined reference leaves `result` empty: the field becomes blanks.
  if (code == EXPAND_OK || code == EXPAND_UNDEFINED || code == EXPAND_NOT_FOUND) {
    code = storeField(code, result, destination);
  }
  // Only codes outside the three accepted ones are reported, including a too-small field found by
  // storeField.
  if (code != EXPAND_OK && code != EXPAND_UNDEFINED && code != EXPAND_NOT_FOUND) {
    reportFailure(name, code, destination.size());
  }
  return code;
}

int expandText(std::string_view source, std::span<char> destination) {
  const std::string_view name = fieldText(source);
  std::string result;
  // No watchBufferSize here and no separator normalisation: the substituted text is stored as it
  // is.
  int code = substituteReferences(name, result);
  if (!isHardExpansionError(code)) code = storeField(code, result, destination);
  if (isHardExpansionError(code)) reportFailure(name, code, destination.size());
  return code;
}

int expandPath(std::string_view source, std::span<char> destination) {
  const std::string name(fieldText(source));
  watchBufferSize(name.c_str(), destination.size(), kFixedFieldFormat);
  std::string result;
  int code = normalisedExpansion(name, result);
  if (!isHardExpansionError(code)) code = storeField(code, result, destination);
  if (isHardExpansionError(code)) reportFailure(name, code, destination.size());
  return code;
}

}  // namespace pc
