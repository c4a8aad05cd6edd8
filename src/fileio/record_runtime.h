// The record I/O runtime under the numbered-unit file layer: files addressed
// by small unit numbers, formatted (text records, one per line) or
// unformatted (binary records framed by their byte count).
//
// Unformatted sequential file: a sequence of records, nothing before the
// first and nothing after the last. One record of n data bytes:
//
//   offset  size  type                          meaning
//   0       4     int32, little-endian          n, the byte count of the data
//   4       n     bytes                         the record's data
//   4 + n   4     int32, little-endian          n again
//
// A count that is negative, or whose trailer differs, is damaged framing. The
// numbers inside the data are the callers' business (little-endian as well).
// The smallest record with data, the int32 7 (12 bytes):
//   04 00 00 00  07 00 00 00  04 00 00 00
//
// Formatted sequential file: one record per line, ended by "\n" (a "\r\n"
// written elsewhere is read as the same line end).
//
// Statuses: 0 success, -1 end of file, a positive value for an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/record_terms.h"

namespace pc::fileio {


// Opens `unit` on the named file for sequential access, positioned at its
// start. Old: must exist. New: must not exist, created. Unknown: opened when
// it exists, created otherwise. Status 0 when open; non-zero: nothing opened.
// A unit opened only to be read is refused on anything but a regular file:
// a FIFO, a socket or a device could block the run or never end. Any unit
// is refused on a FIFO or a socket, which are never opened blocking.
enum class UnitUse { ReadWrite, Read };
int openUnit(int unit, const std::string& name, OpenDisposition disposition, FileForm form,
             UnitUse use = UnitUse::ReadWrite);
// Closes the unit (and deletes its file when asked). A pending write error,
// or a failure to flush, gives a positive status; the unit is free afterwards.
int closeUnit(int unit, bool deleteFile = false);
bool isUnitOpen(int unit);
// Size in bytes of the unit's file; -1 when the unit is not open or the size
// is unknown.
std::int64_t unitFileSize(int unit);
bool namedFileExists(const std::string& name);
int rewindUnit(int unit);
int backspaceUnit(int unit);

// Unformatted records. readRecord transfers the first `size` bytes of the next
// record and moves past the record; a record shorter than `size`, or damaged
// framing, is an error (positive status).
int readRecord(int unit, void* data, std::size_t size);
// The consecutive records of exactly `size` data bytes that lie whole in the
// unit's buffer from its position on, read in place: returns how many, sets
// `first` to the first one's data (the next ones follow every size + 8
// bytes) and moves past them. The bytes stay valid until the unit's next
// operation. It stops before the first record that is of another length,
// damaged, or not wholly in the file, and at the end: the caller's next
// readRecord then meets that record exactly as it would have without the
// view, so a view changes speed, never results.
std::size_t viewFixedRecords(int unit, std::size_t size, const unsigned char*& first);
int writeRecord(int unit, const void* data, std::size_t size);
// Lays out up to `count` consecutive records of exactly `size` data bytes in
// the unit's buffer, framing included, for the caller to fill: returns how
// many, and sets `first` to the first one's data (the next ones follow every
// size + 8 bytes). They are records of the file from then on; their data must
// be filled before the unit's next operation. 0 when not even one more
// record fits whole in the buffer, or the unit cannot be written: the
// caller's writeRecord of that record then hands the buffer to the system,
// or fails, exactly where it would have without the batch, so a batch
// changes speed, never the file or the statuses.
std::size_t reserveFixedRecords(int unit, std::size_t size, std::size_t count, unsigned char*& first);

// Formatted records: one line each, without its line end.
// A line end is "\n" or "\r\n"; a last line without one is still a record.
// Lines longer than kMaxTextRecord are a record error.
inline constexpr std::size_t kMaxTextRecord = std::size_t{1} << 20;
int readTextRecord(int unit, std::string& record);
int writeTextRecord(int unit, std::string_view record);

// Closes every open unit, flushing pending writes (also done at process exit).
void closeAllUnits();

}  // namespace pc::fileio
