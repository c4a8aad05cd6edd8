// Work-zone number files. Both are text files named "workzone.num":
//
//   line 1   the number, written as exactly eight lowercase hexadecimal
//            digits ("%08x") and a newline; read from a first line of at most
//            79 characters
//   rest     ignored (a rewrite of the counter only replaces its start)
//
// "$TRXZONE/workzone.num" holds the zone's own number; the counter,
// "$TRXCONF/workzone.num" (or "$TRXHOME/client/trxconf/workzone.num" when
// TRXCONF cannot be expanded), holds the last number handed out. The counter
// is read, advanced and rewritten without a lock: two zones that start at
// the same moment may get the same number.
#include "env/zone_number.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "env/diagnostic_channels.h"
#include "env/path_expander.h"
#include "platform/file.h"
#include "platform/platform.h"

namespace pc {

namespace {

constexpr std::size_t kNameBufferSize = 512;
constexpr std::size_t kFirstLineLength = 79;

// Both files are text files of the system, with its line ends.
platform::FileMode textMode(platform::FileAccess access) {
  platform::FileMode mode;
  mode.access = access;
  mode.translation = platform::Translation::Text;
  return mode;
}

// Expands a "$VAR/workzone.num" template. A variable that expands to
// nothing would put the file at the root of the file system, so that counts
// as a failed expansion too.
int expandNumberFile(const char* pattern, std::string& name) {
  ExpandedName expanded = expandedName(pattern, kNameBufferSize);
  if (expanded.code != EXPAND_OK) return expanded.code;
  name = std::move(expanded.name);
  if (name == std::string(1, platform::nativeSeparator()) + "workzone.num") return EXPAND_UNDEFINED;
  return EXPAND_OK;
}

// Reads the first line (at most 79 characters, its newline kept); false when
// there is none or the read failed.
bool readFirstLine(platform::File& file, std::string& line) {
  line.clear();
  while (line.size() < kFirstLineLength) {
    const int c = file.readByte();
    if (c < 0) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (file.failed() || line.empty()) return false;
  line.erase(std::min(line.find('\0'), line.size()));  // an embedded NUL ends the line here
  return true;
}

bool writeLine(platform::File& file, const std::string& text) {
  const std::string line = text + "\n";
  return file.write(line.data(), line.size());
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  return text;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string formatNumber(std::uint32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(number));
  return digits;
}

bool isZoneNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!isHexDigit(c)) return false;
  }
  return true;
}

std::optional<std::string> readZoneFile(const std::string& zoneFile) {
  platform::File file;
  if (!file.open(zoneFile, textMode(platform::FileAccess::Read))) {
    fatal("Error opening file '" + zoneFile + "' for read access\n");
    return std::nullopt;
  }
  std::string line;
  const bool read = readFirstLine(file, line);
  file.close();
  line = withoutTrailingBlanks(line);
  // The number becomes a directory name: anything but hexadecimal digits
  // (binary garbage, separators, references) could lead outside $TRXTMP.
  if (!read || !isZoneNumber(line)) {
    fatal("Error reading file '" + zoneFile + "'\n");
    return std::nullopt;
  }
  return line;
}

std::optional<std::string> counterFileName() {
  std::string name;
  const char* primary = "$TRXCONF/workzone.num";
  const int code = expandNumberFile(primary, name);
  if (code == EXPAND_OK) return name;
  trace(std::string(primary) + " expansion error : " + std::to_string(code));
  if (expandNumberFile("$TRXHOME/client/trxconf/workzone.num", name) == EXPAND_OK) return name;
  fatal("TRXHOME is not defined\n");
  return std::nullopt;
}

// Takes the next number from the counter and gives it to the zone.
std::optional<std::string> assignZoneNumber(const std::string& zoneFile) {
  const auto counterFile = counterFileName();
  if (!counterFile) return std::nullopt;
  platform::File counter;
  if (!counter.open(*counterFile, textMode(platform::FileAccess::Update))) {
    fatal("Error opening '" + *counterFile + "' file\n");
    return std::nullopt;
  }
  std::string line;
  if (!readFirstLine(counter, line)) {
    counter.close();
    fatal("Error reading '" + *counterFile + "' file\n");
    return std::nullopt;
  }
  const std::string number = formatNumber(nextZoneNumber(counterValue(line)));
  const bool written = counter.seek(0) && writeLine(counter, number);
  if (!counter.close() || !written) {
    // A counter left behind would hand this number out again.
    fatal("Error writing '" + *counterFile + "' file\n");
    return std::nullopt;
  }

  platform::File zone;
  if (!zone.open(zoneFile, textMode(platform::FileAccess::Write))) {
    fatal("Error creating '" + zoneFile + "' file\n");
    return std::nullopt;
  }
  const bool zoneWritten = writeLine(zone, number);
  if (!zone.close() || !zoneWritten) {
    fatal("Error creating '" + zoneFile + "' file\n");
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<std::uint32_t> counterValue(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  const std::string_view prefix = line.substr(i, 2);
  if ((prefix == "0x" || prefix == "0X") && i + 2 < line.size() && isHexDigit(line[i + 2])) i += 2;
  if (i >= line.size() || !isHexDigit(line[i])) return std::nullopt;
  std::uint64_t value = 0;
  for (; i < line.size() && isHexDigit(line[i]); ++i) {
    value = value * 16 + static_cast<std::uint64_t>(hexDigitValue(line[i]));
    if (value > 0xffffffffu) value = 0xffffffffu;
  }
  return static_cast<std::uint32_t>(value);
}

std::uint32_t nextZoneNumber(std::optional<std::uint32_t> previous) {
  if (!previous || *previous == 0xffffffffu) return 1;
  return *previous + 1;
}

std::optional<std::string> zoneNumber() {
  std::string zoneFile;
  if (expandNumberFile("$TRXZONE/workzone.num", zoneFile) != EXPAND_OK) {
    fatal("TRXZONE is not defined\n");
    return std::nullopt;
  }
  if (platform::pathExists(zoneFile)) return readZoneFile(zoneFile);
  return assignZoneNumber(zoneFile);
}

}  // namespace pc
