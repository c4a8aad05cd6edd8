/*
 * Reports expansion buffers smaller than a configured minimum. Settings come from environment
 * variables, are read once on first use, and stay cached until the testing reset clears them. A
 * short buffer appends a timestamped line to a log file. A negative minimum, or a name containing
 * a watched entry, then stops at a breakpoint trap. Timestamps are cached per second, so repeated
 * reports do not reformat the clock.
 */
#include "env/expansion_watch.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "env/env_testing.h"
#include "platform/file.h"
#include "platform/platform.h"

namespace pc {

namespace {

// Read like atoi: optional blanks and sign, then digits up to the first
// other character; garbage gives 0 and huge values are clamped.
std::int64_t decimalValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping inside the loop keeps the 64-bit value from overflowing for any number of digits,
    // e.g. "99999999999" ends at 2147483647.
    if (value > limit) value = limit;
  }
  return negative ? -value : value;
}

std::vector<std::string> watchEntries(const std::string& text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Blanks, '|' and ';' all separate entries, and empty pieces between adjacent separators are
    // dropped, so "a||b" gives the two entries "a" and "b".
    std::size_t end = text.find_first_of(" |;", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string baseName(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::nativeSeparator());
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

ExpanderSettings computeSettings() {
  ExpanderSettings settings;
  if (auto minimum = platform::getEnv("TRX_EXPAND_MIN_BUFFER_SIZE")) settings.minimumBufferSize = decimalValue(*minimum);
  if (auto watch = platform::getEnv("TRX_EXPAND_WATCH")) settings.watchList = watchEntries(*watch);
  if (auto log = platform::getEnv("TRX_EXPAND_LOGFILE_NAME")) {
    settings.logFileName = *log;
  } else if (auto temp = platform::getEnv("TEMP")) {
    settings.logFileName = *temp + platform::nativeSeparator() + "tarnex_expand_log.txt";
  }
  if (auto executable = platform::executablePath()) settings.programName = baseName(*executable);
  return settings;
}

// Single-threaded program: a flag is the one-time guard.
std::optional<ExpanderSettings> settingsCache;

struct TimeStampCache {
  std::int64_t second = -1;
  std::string text;
};
TimeStampCache timeStampCache;

void appendToLog(const std::string& fileName, const std::string& line) {
  platform::FileMode mode;
  mode.access = platform::FileAccess::Append;
  mode.translation = platform::Translation::Text;
  platform::File log;
  if (!log.open(fileName, mode)) return;  // a debugging aid must not disturb the run
  log.write(line.data(), std::strlen(line.c_str()));
}

}  // namespace

const ExpanderSettings& expanderSettings() {
  if (!settingsCache) settingsCache = computeSettings();
  return *settingsCache;
}

std::string expansionTimeStamp() {
  const std::int64_t now = platform::currentTime();
  // The date is formatted only when the clock has moved to another second; within the same second
  // the cached text is returned.
  if (now != timeStampCache.second) {
    timeStampCache.second = now;
    // A failed conversion formats a default-constructed time rather than aborting the report.
    const auto t = platform::localTime(now).value_or(platform::LocalTime{});
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d@%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    timeStampCache.text = text;
  }
  return timeStampCache.text;
}

std::string expansionLogLine(const std::string& timeStamp, std::int64_t required, std::size_t size,
                             char format, const std::string& programName, const char* name) {
  std::string line = "[" + timeStamp + "] MinBufferSize=" + std::to_string(required) + " > " +
                     std::to_string(size) + " (";
  if (format == kFixedFieldFormat || format == kCStringFormat) {
    line += format;
  } else {
    line += "<UnknownStringFormat>";
  }
  line += ") " + programName + " expanding '" + (name != nullptr ? name : "<nullptr>") + "'\n";
  return line;
}

void watchBufferSize(const char* name, std::size_t size, char format) {
  const ExpanderSettings& settings = expanderSettings();
  // Zero turns the watch off; the sign of the minimum picks the reaction and its magnitude sets
  // the size needed.
  if (settings.minimumBufferSize == 0) return;
  const std::int64_t magnitude =
      settings.minimumBufferSize < 0 ? -settings.minimumBufferSize : settings.minimumBufferSize;
  // A C-string buffer also needs room for its NUL: a minimum of 80 with kCStringFormat requires
  // 81, so a size of 80 is reported.
  const std::int64_t required = magnitude + (format == kCStringFormat ? 1 : 0);
  if (static_cast<std::uint64_t>(required) <= size) return;
  if (!settings.logFileName.empty()) {
    appendToLog(settings.logFileName,
                expansionLogLine(expansionTimeStamp(), required, size, format, settings.programName, name));
  }
  // A negative minimum traps on every short buffer; a positive one traps only when a watched entry
  // occurs anywhere in the name, e.g. entry "PATH" inside "LIBPATH".
  if (settings.minimumBufferSize < 0) {
    platform::breakpointTrap();
    return;
  }
  if (name == nullptr) return;
  const std::string_view watched(name);
  for (const std::string& entry : settings.watchList) {
    if (watched.find(entry) != std::string_view::npos) {
      platform::breakpointTrap();
      return;
    }
  }
}

namespace env_testing {
void resetExpanderSettings() {
  // With both caches cleared, the next call re-reads the environment and formats the time afresh.
  settingsCache.reset();
  timeStampCache = TimeStampCache{};
}
}  // namespace env_testing

}  // namespace pc
