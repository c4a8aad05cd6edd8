// The batched record stream against the record-by-record reader it stands
// in for, on large files whose odd records fall inside, between and across
// batches and read buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "contours/contour_info_file.h"
#include "fileio/record_runtime.h"
#include "support/test_support.h"

namespace pc {
namespace {

constexpr int kPlainUnit = 21;
constexpr int kStreamUnit = 22;

// About 300,000 records: points, separators, NaN, some 16-byte records
// (their first 12 bytes count), empty records every so often.
std::string largeFile(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kind(0, 999);
  std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
  std::string out;
  for (int i = 0; i < 300000; ++i) {
    const int k = kind(random);
    std::string data;
    test::putFloat(data, k < 20 ? 99999.0f : coordinate(random));
    test::putFloat(data, k == 21 ? NAN : coordinate(random));
    test::putFloat(data, static_cast<float>(i / 1000));
    if (k == 30) test::putFloat(data, 1.0f);
    out += test::framedRecord(k == 40 ? std::string(12, '\x01') + "tail" : data);
  }
  return out;
}

// Every record as read one by one, then the same through the stream; the
// values compared bit for bit, and both must stop at the same record.
void expectSameSequence(const std::string& bytes) {
  test::TempDir dir;
  const std::string path = dir.file("trxcon.inf");
  test::writeFile(path, bytes);
  using fileio::FileForm;
  using fileio::OpenDisposition;
  ASSERT_EQ(fileio::openUnit(kPlainUnit, path, OpenDisposition::Old, FileForm::Unformatted), fileio::kIoOk);
  ASSERT_EQ(fileio::openUnit(kStreamUnit, path, OpenDisposition::Old, FileForm::Unformatted), fileio::kIoOk);
  ContourRecordStream stream(kStreamUnit);
  long records = 0;
  for (;; ++records) {
    float a[3], b[3];
    const bool plain = readContourRecord(kPlainUnit, a[0], a[1], a[2]) == 0;
    const bool batched = stream.next(b[0], b[1], b[2]);
    ASSERT_EQ(batched, plain) << "record " << records;
    if (!plain) break;
    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << "record " << records;
  }
  // After the stop both readers stand on the same record.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const int plainAfter = readContourRecord(kPlainUnit, x, y, z);
  EXPECT_EQ(readContourRecord(kStreamUnit, x, y, z), plainAfter);
  fileio::closeAllUnits();
  EXPECT_GT(records, 1000);
}

TEST(ContourRecordStream, GivesTheRecordsOfTheRecordReader) {
  const std::string clean = largeFile(7);
  std::string shortRecord;
  test::putFloat(shortRecord, 1.0f);
  test::putFloat(shortRecord, 2.0f);
  const std::string longRecord = test::framedRecord(std::string((1 << 20) + 100, '\x02'));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"clean", clean},
      {"cut in the last trailer", clean.substr(0, clean.size() - 2)},
      {"cut in a count", clean.substr(0, 20 * 4096 + 2)},
      {"a short record on a batch border", clean.substr(0, 20 * 4096) + test::framedRecord(shortRecord) + clean},
      {"a record longer than the read buffer", clean.substr(0, 20 * 5000) + longRecord + clean.substr(0, 20 * 9000)},
      {"a damaged trailer", clean.substr(0, 20 * 70001 - 1) + "X" + clean.substr(20 * 70001)},
      {"garbage after the records", clean.substr(0, 20 * 1234) + std::string(1000, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameSequence(c.bytes);
  }
}

}  // namespace
}  // namespace pc
