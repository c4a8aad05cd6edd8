#include "tool/line_file_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "fileio/memory_files.h"
#include "platform/file.h"

namespace pc {

namespace {

constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kLineWorkArea = 1024;
constexpr std::size_t kMaxLineBytes = kLineWorkArea - 1;

constexpr std::array<platform::FileAccess, 4> kModes = {platform::FileAccess::Update, platform::FileAccess::Read,
                                                        platform::FileAccess::Create,
                                                        platform::FileAccess::AppendUpdate};

// The files of the process; whatever is still open when the process ends is
// closed with the table.
std::array<platform::File, kLineFileSlots>& table() {
  static std::array<platform::File, kLineFileSlots> files;
  return files;
}

platform::File* fileOf(int handle) {
  if (handle < 0 || handle >= kLineFileSlots) return nullptr;
  platform::File& f = table()[static_cast<std::size_t>(handle)];
  return f.isOpen() ? &f : nullptr;
}

}  // namespace

void lineFileOpen(int& handle, std::string_view name, int mode, int& status) {
  handle = -1;
  const long long index = std::llabs(static_cast<long long>(mode));
  if (index >= static_cast<long long>(kModes.size())) {
    status = kLineBadMode;
    return;
  }
  const int failure = index == 2 ? kLineCreateFailed : kLineIoError;

  std::string path(name.substr(0, std::min(name.size(), kMaxNameLength)));
  path.erase(path.find_last_not_of(' ') + 1);
  // A NUL inside the name would silently open a different, shorter name.
  if (path.find('\0') != std::string::npos) {
    status = failure;
    return;
  }

  // Look for a free entry first: opening "w+b" and then finding no room
  // would have emptied the file for nothing.
  auto& files = table();
  const auto free = std::find_if(files.begin(), files.end(), [](const platform::File& f) { return !f.isOpen(); });
  if (free == files.end()) {
    status = failure;
    return;
  }
  platform::FileMode how;
  how.access = kModes[static_cast<std::size_t>(index)];
  if (index < 2) {
    // The two reading modes: never a FIFO, a socket or a device, which could
    // block the run for ever; a memory file stands in for the file when one
    // is registered under its name.
    how.kinds = platform::FileKinds::RegularOnly;
    if (!fileio::openMemoryFile(path, *free)) free->open(path, how);
  } else {
    free->open(path, how);
  }
  if (!free->isOpen()) {
    status = failure;
    return;
  }
  handle = static_cast<int>(free - files.begin());
  status = kLineOk;
}

void lineFileClose(int handle, int& status) {
  platform::File* f = fileOf(handle);
  if (f == nullptr) {
    status = kLineIoError;
    return;
  }
  // The file is closed whatever the close reports, and its entry free.
  status = f->close() ? kLineOk : kLineIoError;
}

void lineFileReadLine(int handle, std::span<char> buffer, int& status) {
  platform::File* f = fileOf(handle);
  if (f == nullptr) {
    std::fill(buffer.begin(), buffer.end(), ' ');
    status = kLineIoError;
    return;
  }
  // Only the first `count` bytes of the work area are ever read.
  std::array<char, kLineWorkArea> work;
  bool lineFeed = false;
  std::size_t count = f->readLine(work.data(), kMaxLineBytes, lineFeed);
  status = kLineOk;
  if (!lineFeed && count < kMaxLineBytes) {
    if (f->failed()) status = kLineIoError;
    else status = count == 0 ? kLineEnd : kLinePartial;
  }
  if (status == kLineOk && !lineFeed) status = kLineTooLong;
  while (count > 0 && work[count - 1] == '\r') --count;
  // The line, blank-padded to the caller's width.
  const std::size_t kept = std::min(count, buffer.size());
  std::copy_n(work.data(), kept, buffer.data());
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(kept), buffer.end(), ' ');
}

}  // namespace pc
