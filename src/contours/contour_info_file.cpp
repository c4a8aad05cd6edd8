/*
 * Opens, reads and sizes the contour information file through the record runtime. It covers
 * single-record reads, the batched stream's refills from the unit's buffer, a counting pass over
 * the whole file, and a bound on the record count taken from the file size. countContourInfoFile
 * and contourRecordBound close the unit they open before returning.
 */
#include "contours/contour_info_file.h"

#include <cmath>

#include "fileio/little_endian.h"
#include "fileio/record_runtime.h"
#include "fileio/sequential_open.h"

namespace pc {

namespace {

constexpr char kContourInfoName[] = "$TMP/trxcon.inf";

}  // namespace

int openContourInfoFile(int& unit) {
  unit = fileio::freeUnit();
  // With no free unit nothing is opened, and the runtime's unit error code is returned.
  if (unit < 0) return fileio::kIoErrorUnit;
  return fileio::openUnformatted(unit, kContourInfoName, 1);
}

int readContourRecord(int unit, float& x, float& y, float& z) {
  unsigned char data[kContourInfoRecordBytes];
  if (fileio::readRecord(unit, data, kContourInfoRecordBytes) != fileio::kIoOk) return 1;
  decodeContourInfoRecord(data, x, y, z);
  return 0;
}

void closeContourInfoFile(int unit) { fileio::closeUnit(unit); }

std::size_t ContourRecordStream::readSingle(const unsigned char*& first, std::size_t& stride) {
  // Reached only when the buffer view yields nothing, so a longer record or the end goes through
  // the ordinary read, with its 12 data bytes copied into single_.
  if (fileio::readRecord(unit_, single_, kContourInfoRecordBytes) != fileio::kIoOk) return 0;
  first = single_;
  stride = kContourInfoRecordBytes;
  return 1;
}

bool ContourRecordStream::refill() {
  at_ = 0;
  // count_ is the number of framed records the view exposes at block_; 0 sends the caller to the
  // single read.
  count_ = fileio::viewFixedRecords(unit_, kContourInfoRecordBytes, block_);
  return count_ > 0;
}

ContourCounts countContourInfoFile() {
  int unit = 0;
  if (openContourInfoFile(unit) != 0) return ContourCounts{};
  ContourCounter counter;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ContourRecordStream records(unit);
  while (counter.counts().np < kMaxContourRecords && records.next(x, y, z)) counter.take(x, y, z);
  closeContourInfoFile(unit);
  return counter.counts();
}

std::int64_t contourRecordBound() {
  int unit = 0;
  if (openContourInfoFile(unit) != 0) return -1;
  const std::int64_t size = fileio::unitFileSize(unit);
  closeContourInfoFile(unit);
  constexpr auto kSmallestRecord = static_cast<std::int64_t>(kContourInfoRecordBytes + 8);
  // Each record costs 12 data bytes plus two 4-byte length words, so a 2000-byte file holds at
  // most 100 records. A bound at or past the limit gives -1.
  if (size < 0 || size / kSmallestRecord >= kMaxContourRecords) return -1;
  return size / kSmallestRecord;
}

}  // namespace pc
