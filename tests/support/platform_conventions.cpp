/*
 * Measures the conventions of the running platform once, on first use, and converts test text
 * between its portable form and what the platform writes. measured fills each field from platform
 * queries, a build-time suffix and a real text-mode write. platformConventions keeps the result in
 * a function-local static, so every later caller shares the one measurement. onDisk and fromDisk
 * apply the measured line end in opposite directions, and nativePath replaces each slash with the
 * separator.
 */
#include "support/platform_conventions.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace pc::test {

namespace {

// Asks the C runtime itself how it stores a text-mode line end.
std::string measuredLineEnd() {
  TempDir dir;
  const std::string name = dir.file("line");
  if (std::FILE* out = std::fopen(name.c_str(), "w")) {
    std::fputs("\n", out);
    std::fclose(out);
  }
  const std::string bytes = readFile(name);
  // An empty read falls back to a bare newline, because fromDisk would never advance past an empty
  // line end.
  return bytes.empty() ? std::string("\n") : bytes;
}

PlatformConventions measured() {
  PlatformConventions c;
  c.separator = platform::nativeSeparator();
  c.executableSuffix = PC_TEST_EXECUTABLE_SUFFIX;
  c.platformDirectory = platform::platformDirectoryName();
  c.configurationVariable = platform::platformConfigurationVariable();
  c.textLineEnd = measuredLineEnd();
  std::array<std::uint32_t, 13> fixed{};
  std::map<std::string, std::string> strings;
  c.nativeVersionResource =
      platform::readVersionResource("", {}, fixed, strings) != platform::VersionResource::NotNative;
  // Windows keeps the whole int of exit(-1); POSIX systems its low byte.
  c.fatalExitStatus = c.nativeVersionResource ? -1 : 255;
  c.posixFileKinds = !c.nativeVersionResource;
  c.forkedDeathTests = c.posixFileKinds;  // Windows starts death tests as new processes
  return c;
}

}  // namespace

const PlatformConventions& platformConventions() {
  static const PlatformConventions conventions = measured();
  return conventions;
}

std::string onDisk(const std::string& text) {
  const std::string& end = platformConventions().textLineEnd;
  if (end == "\n") return text;
  std::string out;
  for (const char ch : text) {
    if (ch == '\n') out += end;
    else out += ch;
  }
  return out;
}

std::string nativePath(std::string text) {
  for (char& ch : text) {
    if (ch == '/') ch = platformConventions().separator;
  }
  return text;
}

std::string fromDisk(const std::string& bytes) {
  const std::string& end = platformConventions().textLineEnd;
  if (end == "\n") return bytes;
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    // The whole line end must match at this position, so with a two-byte end such as \r\n a lone
    // \r is copied as it is.
    if (bytes.compare(i, end.size(), end) == 0) {
      text += '\n';
      i += end.size();
    } else {
      text += bytes[i++];
    }
  }
  return text;
}

}  // namespace pc::test
