// The record I/O runtime: a process-wide table of numbered units, each a file
// read and written through one large buffer so that a record costs a few
// memory moves, not a system call. The two file forms are laid out in
// record_runtime.h.
//
// Positioning follows sequential-file rules: a write makes its record the
// last one of the file (anything after it is cut off), a read that meets the
// end leaves the unit after the end, and a backspace from there moves back to
// the end of the data so that the next write appends.
#include "fileio/record_runtime.h"

#include "base/allocation.h"
#include "fileio/memory_files.h"
#include "fileio/unit_table.h"
#include "platform/platform.h"

namespace pc::fileio {

using namespace detail;

int openUnit(int unit, const std::string& name, OpenDisposition disposition, FileForm form, UnitUse use) {
  if (unit < 1) return kIoErrorUnit;
  const std::string path = trimTrailingBlanks(name);
  if (path.empty()) return kIoErrorOpen;
  // A unit opened again leaves its old file first; a write error still
  // pending on that file is reported, not lost with it.
  if (isUnitOpen(unit)) {
    const int closed = closeUnit(unit);
    if (closed != kIoOk) return closed;
  }
  const platform::PathKind kind = platform::pathKind(path);
  if (kind == platform::PathKind::Directory) return kIoErrorOpen;

  const bool exists = kind != platform::PathKind::Missing;
  if (disposition == OpenDisposition::Old && !exists) return kIoErrorOpen;
  if (disposition == OpenDisposition::New && exists) return kIoErrorOpen;

  auto u = makeOrReport<Unit>("record_runtime");
  // The unit buffers itself; a second buffer below it would only copy every
  // byte once more.
  platform::FileMode mode;
  mode.buffered = false;
  mode.kinds = use == UnitUse::Read ? platform::FileKinds::RegularOnly : platform::FileKinds::NoWaiting;
  const bool fresh = disposition == OpenDisposition::New || disposition == OpenDisposition::Replace;
  if (!fresh && openMemoryFile(path, u->file)) {
    u->writable = false;
  } else if (exists && !fresh) {
    mode.access = platform::FileAccess::Update;
    u->writable = u->file.open(path, mode);
    // Read-only files are still readable.
    mode.access = platform::FileAccess::Read;
    if (!u->writable) u->file.open(path, mode);
  } else {
    mode.access = platform::FileAccess::Create;
    u->file.open(path, mode);
    u->writable = true;
  }
  if (!u->file.isOpen()) return kIoErrorOpen;
  u->number = unit;
  u->name = path;
  u->form = form;
  table().units.push_back(std::move(u));
  return kIoOk;
}

int closeUnit(int unit, bool deleteFile) {
  std::unique_ptr<Unit> u = table().take(unit);
  if (!u) return kIoOk;
  u->flushWrites();
  int status = u->writeFailed ? kIoErrorSystem : kIoOk;
  if (!u->file.close()) status = kIoErrorSystem;
  if (deleteFile && !platform::removeFile(u->name)) status = kIoErrorSystem;
  return status;
}

void closeAllUnits() {
  while (!table().units.empty()) closeUnit(table().units.back()->number);
}

bool isUnitOpen(int unit) { return table().find(unit) != nullptr; }

std::int64_t unitFileSize(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr) return -1;
  return u->file.size().value_or(-1);
}

bool namedFileExists(const std::string& name) {
  const std::string path = trimTrailingBlanks(name);
  return platform::pathKind(path) == platform::PathKind::Other;
}

int rewindUnit(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr) return kIoErrorUnit;
  u->flushWrites();
  if (u->writeFailed) return kIoErrorSystem;
  return u->setPosition(0) ? kIoOk : kIoErrorSystem;
}

int backspaceUnit(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr) return kIoErrorUnit;
  u->flushWrites();
  if (u->writeFailed) return kIoErrorSystem;
  if (u->afterEnd) {
    // Back from after the end of the file to the end of its data.
    u->afterEnd = false;
    return kIoOk;
  }
  const std::int64_t here = u->position();
  if (here == 0) return kIoOk;

  if (u->form == FileForm::Unformatted) {
    unsigned char frame[kFrameSize];
    if (here < static_cast<std::int64_t>(2 * kFrameSize) || !u->peekAt(here - 4, frame, kFrameSize)) {
      u->setPosition(here);
      return kIoErrorRecord;
    }
    const std::uint32_t count = loadLE32(frame);
    const std::int64_t start = here - static_cast<std::int64_t>(2 * kFrameSize) - static_cast<std::int64_t>(count);
    if (count > INT32_MAX || start < 0 || !u->peekAt(start, frame, kFrameSize) || loadLE32(frame) != count) {
      u->setPosition(here);
      return kIoErrorRecord;
    }
    return u->setPosition(start) ? kIoOk : kIoErrorSystem;
  }

  // Formatted: the previous line starts after the line end before its own.
  unsigned char last = 0;
  if (!u->peekAt(here - 1, &last, 1)) {
    u->setPosition(here);
    return kIoErrorSystem;
  }
  std::int64_t scanEnd = last == '\n' ? here - 1 : here;  // exclusive
  std::vector<unsigned char> chunk(kBackScanChunk);
  while (scanEnd > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(scanEnd, kBackScanChunk));
    const std::int64_t from = scanEnd - static_cast<std::int64_t>(n);
    if (!u->peekAt(from, chunk.data(), n)) return kIoErrorSystem;
    for (std::size_t i = n; i > 0; --i) {
      if (chunk[i - 1] == '\n') return u->setPosition(from + static_cast<std::int64_t>(i)) ? kIoOk : kIoErrorSystem;
    }
    scanEnd = from;
  }
  return u->setPosition(0) ? kIoOk : kIoErrorSystem;
}

}  // namespace pc::fileio
