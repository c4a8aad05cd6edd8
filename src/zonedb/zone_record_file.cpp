/*
 * Opens a zone file read-only, records its size and decodes its header. The file is tried as a
 * memory file first, otherwise opened from disk as a regular file only. Records are then walked
 * from the header's first-record offset. Each record is a fixed-size header giving a data length,
 * read in the file's byte order, followed by that many data bytes. readRecordAt hands back the
 * offset after them, which find feeds into the next read. Every read is bounded by the size taken
 * at open, and find and readRecordAt report kCannotOpen when no file is open.
 */
#include "zonedb/zone_record_file.h"

#include "fileio/memory_files.h"

#include "zonedb/zone_status.h"

namespace pc::zonedb {

namespace {

// Offsets come from the file: they are checked against its size before
// getting here.
bool readAt(platform::File& file, std::uint64_t offset, unsigned char* bytes, std::size_t size) {
  return file.seek(static_cast<std::int64_t>(offset)) && file.read(bytes, size) == size;
}

}  // namespace

int ZoneRecordFile::open(const std::string& name) {
  // Never a FIFO or a device: the query would block or read for ever.
  platform::FileMode mode;
  mode.kinds = platform::FileKinds::RegularOnly;
  if (!fileio::openMemoryFile(name, file_)) file_.open(name, mode);
  if (!file_.isOpen()) return kCannotOpen;
  const std::optional<std::int64_t> end = file_.size();
  if (!end) return kCannotOpen;
  size_ = static_cast<std::uint64_t>(*end);

  unsigned char header[kHeaderSize];
  // A file shorter than a header reports kEndOfFile rather than a header code.
  if (size_ < kHeaderSize) return kEndOfFile;
  if (!readAt(file_, 0, header, kHeaderSize)) return kEndOfFile;
  return decodeHeader(header, header_);
}

int ZoneRecordFile::find(int item, std::string_view numberedRecordCode,
                         std::vector<unsigned char>& data) {
  if (!file_.isOpen()) return kCannotOpen;
  std::uint64_t offset = header_.firstRecordOffset;
  // An offset past the end reports kEndOfFile. One exactly at the end means no records, and the
  // loop gives kNoRecord.
  if (offset > size_) return kEndOfFile;
  for (int position = 1;; ++position) {
    if (offset == size_) return kNoRecord;
    // readRecordAt moves offset to the next record, so each pass reads the following one, and
    // position counts them from 1.
    if (const int status = readRecordAt(offset, data, offset); status != 0) return status;
    RecordKey key;
    if (const int status = decodeRecordKey(data, key); status != 0) return status;
    if (itemOfRecord(key, numberedRecordCode) == item) return position;
  }
}

int ZoneRecordFile::readRecordAt(std::uint64_t offset, std::vector<unsigned char>& data, std::uint64_t& next) {
  if (!file_.isOpen()) return kCannotOpen;
  unsigned char recordHeader[kRecordHeaderSize];
  // size_ - offset is only computed once offset <= size_ holds, so the unsigned subtraction cannot
  // wrap.
  if (offset > size_ || size_ - offset < kRecordHeaderSize) return kEndOfFile;
  if (!readAt(file_, offset, recordHeader, kRecordHeaderSize)) return kEndOfFile;
  const std::uint16_t length = recordDataLength(recordHeader, header_.order);
  offset += kRecordHeaderSize;
  if (size_ - offset < length) return kEndOfFile;
  data.resize(length);
  if (length > 0 && !readAt(file_, offset, data.data(), length)) return kEndOfFile;
  next = offset + length;
  return 0;
}

}  // namespace pc::zonedb
