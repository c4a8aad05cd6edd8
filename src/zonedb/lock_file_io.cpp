#include "zonedb/lock_file_io.h"

#include "platform/file.h"
#include "platform/platform.h"

namespace pc::zonedb {

LockCreation createLockFile(const std::string& name, std::string_view content) {
  // A lock without its holder's number would be taken for an abandoned one
  // by everybody, us included: the platform removes such a file again.
  switch (platform::createExclusiveFile(name, content)) {
    case platform::ExclusiveCreation::Created: return LockCreation::Created;
    case platform::ExclusiveCreation::Exists: return LockCreation::Exists;
    case platform::ExclusiveCreation::WriteFailed: return LockCreation::WriteFailed;
    case platform::ExclusiveCreation::Failed: break;
  }
  return LockCreation::Failed;
}

std::optional<std::string> readLockFile(const std::string& name, std::size_t limit) {
  // A FIFO in place of the lock would block the open for ever.
  platform::FileMode mode;
  mode.kinds = platform::FileKinds::RegularOnly;
  platform::File file;
  if (!file.open(name, mode)) return std::nullopt;
  std::string content(limit, '\0');
  const std::size_t n = file.read(content.data(), limit);
  if (file.failed()) return std::nullopt;
  content.resize(n);
  return content;
}

}  // namespace pc::zonedb
