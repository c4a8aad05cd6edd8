// The contour information file "$TMP/trxcon.inf": the Z-level contours of the
// current tool as one sequence of (x, y, z) records in which separator
// records end the contours.
//
// Record layout, inside the unformatted framing of the record runtime
// (fileio/record_runtime.h):
//
//   offset in data  size  type                            meaning
//   0               4     float32, little-endian          x
//   4               4     float32, little-endian          y
//   8               4     float32, little-endian          z
//
// No header, no trailer record. A longer record yields its first 12 bytes;
// a shorter one is a failed read. The smallest worked example, one record of
// the point (1, 2, 3) with its framing (20 bytes):
//   0c 00 00 00  00 00 80 3f  00 00 00 40  00 00 40 40  0c 00 00 00
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fileio/little_endian.h"

namespace pc {

// Records whose three values all lie below this magnitude are points.
inline constexpr double kContourRecordLimit = 90000.0;

// |v| below the limit (widened to double); false for NaN.
inline bool inContourRange(float v) {
  const double d = v;
  return d < kContourRecordLimit && d > -kContourRecordLimit;
}

// A point record: |x|, |y| and |z| below the limit. Any other record, NaN
// included, is a separator.
inline bool isContourPoint(float x, float y, float z) {
  return inContourRange(x) && inContourRange(y) && inContourRange(z);
}

inline constexpr std::size_t kContourInfoRecordBytes = 12;

// The three values of a record's first 12 data bytes.
inline void decodeContourInfoRecord(const unsigned char* data, float& x, float& y, float& z) {
  x = fileio::loadFloatLE(data);
  y = fileio::loadFloatLE(data + 4);
  z = fileio::loadFloatLE(data + 8);
}

// Takes a free unit and opens the file on it, as an existing unformatted
// file at its first record. Returns the name expansion's code: 0 when the
// file is open; anything else (-21 missing, -43 undefined variable...) means
// nothing was opened and no close is needed.
int openContourInfoFile(int& unit);

// Reads the next record's three floats: 0 when read; 1 at the end of the file
// or on any read error (short record, damaged framing), after which the out
// values are not to be used.
int readContourRecord(int unit, float& x, float& y, float& z);

void closeContourInfoFile(int unit);

// The records of an open contour information file read in batches: next()
// gives exactly the sequence readContourRecord would, the plain 12-byte
// records decoded in place from the unit's buffer, anything unusual (a
// longer record, damaged framing, the end) handed to readContourRecord.
class ContourRecordStream {
 public:
  explicit ContourRecordStream(int unit) : unit_(unit) {}
  bool next(float& x, float& y, float& z) {
    if (at_ == count_ && !refill()) return readContourRecord(unit_, x, y, z) == 0;
    decodeContourInfoRecord(block_ + at_ * kFramedBytes, x, y, z);
    ++at_;
    return true;
  }

  // The next records at once, for loops that take a block at a time: how
  // many (0 at the end or after a failed read), `first` at the first one's 12
  // data bytes and the others every `stride` bytes after it. Plain records
  // come in place from the unit's buffer, an unusual one alone, copied. The
  // bytes stay valid until the stream's next call.
  std::size_t nextBlock(const unsigned char*& first, std::size_t& stride) {
    if (at_ == count_ && !refill()) return readSingle(first, stride);
    first = block_ + at_ * kFramedBytes;
    stride = kFramedBytes;
    const std::size_t n = count_ - at_;
    at_ = count_;
    return n;
  }

 private:
  static constexpr std::size_t kFramedBytes = kContourInfoRecordBytes + 8;  // with the two length words
  bool refill();
  std::size_t readSingle(const unsigned char*& first, std::size_t& stride);
  int unit_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  const unsigned char* block_ = nullptr;
  unsigned char single_[kContourInfoRecordBytes] = {};
};

// The counts of the first pass over the file, which size the run's arrays.
struct ContourCounts {
  std::int32_t nz = 0;  // changes of Z along the points of the file
  std::int32_t np = 0;  // records, points and separators together
  std::int32_t nc = 0;  // separator records
};

// The counts of a record sequence, one record at a time: Z changes are
// counted along the point records against the last counted Z.
class ContourCounter {
 public:
  void take(float x, float y, float z) { take(isContourPoint(x, y, z), z); }
  // The same for a record already known to be a point record or not.
  void take(bool point, float z) {
    ++counts_.np;
    if (!point) {
      ++counts_.nc;
      return;
    }
    const double zd = z;
    if (std::fabs(zd - previousZ_) > kZChange) {
      ++counts_.nz;
      previousZ_ = zd;
    }
  }
  const ContourCounts& counts() const { return counts_; }

 private:
  static constexpr double kZChange = 0.0001;
  static constexpr double kNoPreviousZ = 999999999.0;
  ContourCounts counts_;
  double previousZ_ = kNoPreviousZ;
};

// Reads the whole file once; a file that does not open leaves every count 0.
// Counting stops at kMaxContourRecords records, so that the arrays sized from
// the counts (ten spare entries added) stay addressable.
inline constexpr std::int32_t kMaxContourRecords = INT32_MAX - 10;
ContourCounts countContourInfoFile();

// The most records the file can hold, from its size (a record takes at least
// 20 bytes); -1 when the file does not open, its size is unknown, or the
// bound reaches kMaxContourRecords.
std::int64_t contourRecordBound();

}  // namespace pc
