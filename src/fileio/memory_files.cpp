/*
 * A process-wide map links file names to borrowed byte spans. openMemoryFile looks up a name and
 * opens the file over its span. Registering a name again replaces its bytes.
 */
#include "fileio/memory_files.h"

#include <map>


namespace pc::fileio {

namespace {

std::map<std::string, std::span<const unsigned char>>& memoryFiles() {
  static std::map<std::string, std::span<const unsigned char>> files;
  return files;
}

}  // namespace

void setMemoryFile(const std::string& name, std::span<const unsigned char> bytes) { memoryFiles()[name] = bytes; }

void clearMemoryFiles() { memoryFiles().clear(); }

bool openMemoryFile(const std::string& name, platform::File& file) {
  const auto& files = memoryFiles();
  if (files.empty()) return false;
  const auto found = files.find(name);
  if (found == files.end()) return false;
  return file.openMemory(name, found->second);
}

}  // namespace pc::fileio
