// Reading and writing the records of unformatted units (the framing is
// documented in record_runtime.cpp).
#include "fileio/record_runtime.h"

#include "fileio/unit_table.h"

namespace pc::fileio {

using namespace detail;

namespace {

// A record that does not fit the buffer: its front is copied piece by piece
// and the rest skipped the same way, so that no allocation follows the count.
int readLongRecord(Unit& u, std::int64_t start, std::uint32_t count, unsigned char* data, std::size_t size) {
  // The caller has checked that the leading count frame is buffered, so skipping it puts the
  // cursor on the first data byte. Each pass takes whatever fill(1) makes available, copies only
  // the part still inside the caller's size, and steps past the rest, so a huge count never grows
  // any buffer.
  u.cursor += kFrameSize;
  std::uint64_t remaining = count;
  std::size_t copied = 0;
  while (remaining > 0) {
    const std::size_t available = u.fill(1);
    // fill(1) gives 0 only at end of file or after a read error; recordError then rewinds to the
    // record's start.
    if (available == 0) return recordError(u, start);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(available, remaining));
    if (copied < size) {
      const std::size_t n = std::min(take, size - copied);
      std::memcpy(data + copied, u.buffer.get() + u.cursor, n);
      copied += n;
    }
    u.cursor += take;
    remaining -= take;
  }
  // The trailing frame must repeat the leading count; fill may move the buffered bytes to the
  // front, but cursor is moved with them.
  if (u.fill(kFrameSize) < kFrameSize || loadLE32(u.buffer.get() + u.cursor) != count) {
    return recordError(u, start);
  }
  u.cursor += kFrameSize;
  return kIoOk;
}

}  // namespace

// Reads the next record into data, keeping only its first size bytes: a shorter request drops the
// rest, a longer one is a record error. Any framing failure puts the unit back at the start of the
// record.
int readRecord(int unit, void* data, std::size_t size) {
  Unit* u = table().find(unit);
  if (u == nullptr || u->form != FileForm::Unformatted) return kIoErrorUnit;
  // A null buffer is allowed only with size 0, which skips one record.
  if (data == nullptr && size > 0) return kIoErrorUnit;
  u->beginReading();
  // Taken after beginReading, so position() is bufferOffset plus cursor.
  const std::int64_t start = u->position();

  std::size_t available = u->fill(kFrameSize);
  // No bytes at a record boundary is a clean end of file unless the read failed.
  if (available == 0) {
    if (u->readFailed) return recordError(*u, start);
    u->afterEnd = true;
    return kIoEnd;
  }
  // One to three bytes is a cut-off frame.
  if (available < kFrameSize) return recordError(*u, start);
  const unsigned char* head = u->buffer.get() + u->cursor;
  const std::uint32_t count = loadLE32(head);
  // writeRecord never frames a count above INT32_MAX.
  if (count > INT32_MAX || size > count) return recordError(*u, start);

  auto* out = static_cast<unsigned char*>(data);
  // For example count 100 gives total 108; records whose framed length exceeds the buffer are read
  // in pieces.
  const std::size_t total = static_cast<std::size_t>(count) + 2 * kFrameSize;
  if (total > kBufferSize) return readLongRecord(*u, start, count, out, size);
  if (available < total) {
    // fill may move the bytes to the buffer's start, so head is taken again.
    available = u->fill(total);
    if (available < total) return recordError(*u, start);
    head = u->buffer.get() + u->cursor;
  }
  if (loadLE32(head + kFrameSize + count) != count) return recordError(*u, start);
  if (size > 0) std::memcpy(out, head + kFrameSize, size);
  u->cursor += total;
  return kIoOk;
}

// Consumes the run of buffered records whose both frames equal size and returns how many there
// are; their data starts at first and repeats every size plus 8 bytes. Nothing is consumed when
// the next record differs or is not buffered whole.
std::size_t viewFixedRecords(int unit, std::size_t size, const unsigned char*& first) {
  first = nullptr;
  Unit* u = table().find(unit);
  if (u == nullptr || u->form != FileForm::Unformatted) return 0;
  if (size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return 0;
  const std::size_t total = size + 2 * kFrameSize;
  if (total > kBufferSize) return 0;
  u->beginReading();
  // One fill at most; whole counts what is buffered, e.g. 250 bytes with size 20 (total 28) give 8
  // candidates.
  if (u->length - u->cursor < total) u->fill(total);
  const unsigned char* const base = u->buffer.get() + u->cursor;
  const std::size_t whole = (u->length - u->cursor) / total;
  std::size_t n = 0;
  while (n < whole && loadLE32(base + n * total) == size && loadLE32(base + n * total + kFrameSize + size) == size) ++n;
  u->cursor += n * total;
  // Set even when n is 0; first stays null only on the early returns.
  first = base + kFrameSize;
  return n;
}

// Appends one record: the 4-byte little-endian count, the data and the count again. Once a write
// has failed the unit refuses more records until the failure is cleared elsewhere.
int writeRecord(int unit, const void* data, std::size_t size) {
  Unit* u = table().find(unit);
  if (u == nullptr || u->form != FileForm::Unformatted || !u->writable) return kIoErrorUnit;
  if ((data == nullptr && size > 0) || size > static_cast<std::size_t>(INT32_MAX)) return kIoErrorUnit;
  if (u->writeFailed) return kIoErrorSystem;
  if (!u->beginWriting()) {
    u->writeFailed = true;
    return kIoErrorSystem;
  }
  unsigned char frame[kFrameSize];
  storeLE32(frame, static_cast<std::uint32_t>(size));
  // Written as a subtraction from kBufferSize so the test cannot overflow while length is at most
  // kBufferSize.
  if (size + 2 * kFrameSize <= kBufferSize - u->length) {
    // The common case: the whole record goes into the buffer in one piece.
    unsigned char* p = u->buffer.get() + u->length;
    std::memcpy(p, frame, kFrameSize);
    if (size > 0) std::memcpy(p + kFrameSize, data, size);
    std::memcpy(p + kFrameSize + size, frame, kFrameSize);
    u->length += size + 2 * kFrameSize;
  } else {
    // put flushes when a piece does not fit and writes a piece larger than the buffer straight to
    // the file.
    u->put(frame, kFrameSize);
    u->put(static_cast<const unsigned char*>(data), size);
    u->put(frame, kFrameSize);
  }
  // put and flushWrites report failure only through writeFailed.
  return u->writeFailed ? kIoErrorSystem : kIoOk;
}

// Reserves, inside the write buffer, up to count records of size bytes with both frames already
// stored, and returns how many; the caller fills the data at first plus k times (size + 8). Zero
// means none fit and the caller falls back to writeRecord.
std::size_t reserveFixedRecords(int unit, std::size_t size, std::size_t count, unsigned char*& first) {
  first = nullptr;
  Unit* u = table().find(unit);
  if (u == nullptr || u->form != FileForm::Unformatted || !u->writable || u->writeFailed) return 0;
  if (size == 0 || size > static_cast<std::size_t>(INT32_MAX) || count == 0) return 0;
  if (!u->beginWriting()) {
    // As writeRecord would have found it; its call for this record reports it.
    u->writeFailed = true;
    return 0;
  }
  // The records writeRecord would have put into the buffer whole.
  const std::size_t total = size + 2 * kFrameSize;
  // For example 100 free bytes and size 20 (total 28) give at most 3 records.
  const std::size_t n = std::min(count, (kBufferSize - u->length) / total);
  unsigned char* p = u->buffer.get() + u->length;
  for (std::size_t k = 0; k < n; ++k, p += total) {
    storeLE32(p, static_cast<std::uint32_t>(size));
    storeLE32(p + kFrameSize + size, static_cast<std::uint32_t>(size));
  }
  if (n > 0) first = u->buffer.get() + u->length + kFrameSize;
  // The reserved slots are now pending bytes: a flush writes whatever they hold, so they must be
  // filled before the next write or flush on the unit.
  u->length += n * total;
  return n;
}

}  // namespace pc::fileio
