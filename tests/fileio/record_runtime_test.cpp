#include "fileio/record_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "fileio/memory_files.h"
#include "platform/file_faults.h"
#include "support/hex_bytes.h"
#include "support/system_fixtures.h"
#include "support/test_support.h"

namespace pc::fileio {
namespace {

using test::framedRecord;

constexpr int kUnit = 11;

std::string int32Bytes(std::int32_t v) { std::string s; test::putInt32(s, v); return s; }

class RecordRuntime : public ::testing::Test {
 protected:
  void TearDown() override { closeAllUnits(); }
  void openOld(const std::string& bytes, FileForm form = FileForm::Unformatted) {
    test::writeFile(path, bytes);
    ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Old, form), kIoOk);
  }
  // The next record (or line), or the status of the read when it fails.
  std::string rec(std::size_t size) { got.assign(size, '?'); return shown(readRecord(kUnit, got.data(), size)); }
  std::string line() { return shown(readTextRecord(kUnit, got)); }
  std::string shown(int s) const { return s == kIoOk ? got : status(s); }
  static std::string status(int s) { return "status " + std::to_string(s); }
  // What the unit left in its file.
  std::string closed() { EXPECT_EQ(closeUnit(kUnit), kIoOk); return test::readFile(path); }

  test::TempDir dir;
  std::string path = dir.file("data.bin");
  std::string got;
};

// The smallest unformatted record, byte for byte as record_runtime.h shows
// it: the framing the other tests build with framedRecord.
TEST_F(RecordRuntime, OneInt32RecordIsTwelveBytes) {
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::New, FileForm::Unformatted), kIoOk);
  ASSERT_EQ(writeRecord(kUnit, int32Bytes(7).data(), 4), kIoOk);
  EXPECT_EQ(closed(), test::hexBytes("04 00 00 00  07 00 00 00  04 00 00 00"));
}

TEST_F(RecordRuntime, FramingRoundTripThroughTheBuffer) {
  // Many small records, an empty one, and one larger than the buffer.
  const std::string huge(3 * 1024 * 1024 + 7, 'h');
  std::string bytes;
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::New, FileForm::Unformatted), kIoOk);
  for (int i = 0; i < 100000; ++i) {
    bytes += framedRecord(int32Bytes(i));
    ASSERT_EQ(writeRecord(kUnit, int32Bytes(i).data(), 4), kIoOk);
  }
  ASSERT_EQ(writeRecord(kUnit, nullptr, 0), kIoOk);
  ASSERT_EQ(writeRecord(kUnit, huge.data(), huge.size()), kIoOk);
  ASSERT_EQ(writeRecord(kUnit, "end", 3), kIoOk);
  EXPECT_TRUE(closed() == bytes + framedRecord("") + framedRecord(huge) + framedRecord("end"));

  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Old, FileForm::Unformatted), kIoOk);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(rec(4), int32Bytes(i)) << i;
  // The front of a longer record, then the next one.
  EXPECT_EQ(rec(0), "");
  EXPECT_EQ(rec(5), "hhhhh");
  EXPECT_EQ(rec(3), "end");
  EXPECT_EQ(rec(0), status(kIoEnd));
}

TEST_F(RecordRuntime, DamagedFramingIsAReadErrorThatDoesNotAdvance) {
  const std::string good = framedRecord("0123456789ab");
  const std::pair<std::string, std::size_t> cases[] = {
      {int32Bytes(12) + "0123456789ab" + int32Bytes(13), 12},        // trailer differs
      {framedRecord("01234567"), 12},                                 // shorter than asked
      {int32Bytes(INT32_MAX) + std::string(100, 'z'), 12},            // 2 GiB count, small file
      {int32Bytes(-12) + "0123456789ab" + int32Bytes(-12), 12},       // negative count
      {good.substr(0, good.size() - 1), 12},                          // cut in the trailer
      {good.substr(0, 3), 0},                                         // cut in the count
      {int32Bytes(2000000) + std::string(2000000, 'q') + int32Bytes(1999999), 4},  // trailer differs, long record
  };
  for (const auto& [bytes, ask] : cases) {
    SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
    openOld(good + bytes);
    ASSERT_EQ(rec(12), "0123456789ab");
    EXPECT_EQ(rec(ask), status(kIoErrorRecord));
    EXPECT_EQ(backspaceUnit(kUnit), kIoOk);  // the failed read did not move on
    EXPECT_EQ(rec(12), "0123456789ab");
  }
}

TEST_F(RecordRuntime, PositioningCutsAtAWriteInBothForms) {
  openOld(framedRecord("one") + framedRecord("two") + framedRecord("three"));
  for (const char* expected : {"one", "two"}) EXPECT_EQ(rec(3), expected);
  EXPECT_EQ(rewindUnit(kUnit), kIoOk);
  EXPECT_EQ(rec(3), "one");
  EXPECT_EQ(writeRecord(kUnit, "2", 1), kIoOk);
  EXPECT_EQ(rec(0), status(kIoEnd));
  EXPECT_EQ(backspaceUnit(kUnit), kIoOk);  // from after the end to the end
  EXPECT_EQ(backspaceUnit(kUnit), kIoOk);
  EXPECT_EQ(rec(1), "2");
  EXPECT_EQ(closed(), framedRecord("one") + framedRecord("2"));

  openOld("first\r\n\n  x , y\nlast", FileForm::Formatted);
  EXPECT_EQ(rec(1), status(kIoErrorUnit));  // the form must match the operation
  EXPECT_EQ(writeRecord(kUnit, "x", 1), kIoErrorUnit);
  for (const char* expected : {"first", "", "  x , y", "last"}) EXPECT_EQ(line(), expected);
  EXPECT_EQ(line(), status(kIoEnd));
  EXPECT_EQ(backspaceUnit(kUnit), kIoOk);             // back to the end of the data
  EXPECT_EQ(writeTextRecord(kUnit, "added"), kIoOk);  // after an unterminated last line
  EXPECT_EQ(closed(), "first\r\n\n  x , y\nlast\nadded\n");

  openOld("a\nbb\n\nccc\n" + std::string(kMaxTextRecord + 1, 'L') + "\n", FileForm::Formatted);
  for (const char* expected : {"a", "bb", "", "ccc"}) EXPECT_EQ(line(), expected);
  EXPECT_EQ(line(), status(kIoErrorRecord));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(backspaceUnit(kUnit), kIoOk);
  EXPECT_EQ(line(), "bb");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(backspaceUnit(kUnit), kIoOk);  // stops at the start
  EXPECT_EQ(line(), "a");
  EXPECT_EQ(writeTextRecord(kUnit, "B"), kIoOk);
  EXPECT_EQ(closed(), "a\nB\n");
}

TEST_F(RecordRuntime, RefusalsAndWriteFailures) {
  EXPECT_EQ(openUnit(kUnit, dir.file("missing"), OpenDisposition::Old, FileForm::Unformatted), kIoErrorOpen);
  EXPECT_EQ(openUnit(0, path, OpenDisposition::Unknown, FileForm::Formatted), kIoErrorUnit);
  test::writeFile(path, "keep");
  EXPECT_TRUE(namedFileExists(path + "  "));  // a blank-padded name
  EXPECT_EQ(openUnit(kUnit, path, OpenDisposition::New, FileForm::Formatted), kIoErrorOpen);
  EXPECT_EQ(rec(1), status(kIoErrorUnit));
  EXPECT_EQ(closed(), "keep");  // closing a closed unit is harmless

  // Nothing that is not a regular file is opened to be read, and nothing
  // blocks: a FIFO is refused for any use, a device for reading.
  const std::string fifo = dir.file("fifo");
  if (!test::unsupported(test::SystemService::fifos)) {
    ASSERT_TRUE(test::makeFifo(fifo));
    EXPECT_EQ(openUnit(kUnit, fifo, OpenDisposition::Old, FileForm::Unformatted, UnitUse::ReadWrite), kIoErrorOpen);
  }
  EXPECT_EQ(openUnit(kUnit, test::readableDevice(), OpenDisposition::Old, FileForm::Formatted, UnitUse::Read), kIoErrorOpen);
  EXPECT_FALSE(isUnitOpen(kUnit));

  // A write failure is reported at the latest on close.
  const std::string full = dir.file("full");
  test::writeFile(full, "");
  const platform::ScopedFileFaults faults({{platform::FileOperation::Write, "full", 0, -1}});
  ASSERT_EQ(openUnit(kUnit, full, OpenDisposition::Old, FileForm::Unformatted), kIoOk);
  EXPECT_EQ(writeRecord(kUnit, "abc", 3), kIoOk);  // still in the buffer
  EXPECT_EQ(closeUnit(kUnit), kIoErrorSystem);
  ASSERT_EQ(openUnit(kUnit, full, OpenDisposition::Old, FileForm::Formatted), kIoOk);
  EXPECT_EQ(writeTextRecord(kUnit, std::string(2 * 1024 * 1024, 'l')), kIoErrorSystem);  // beyond the buffer
  EXPECT_EQ(closeUnit(kUnit), kIoErrorSystem);
  EXPECT_EQ(test::readFile(full), "");
}

// A read the system fails is a system error that leaves the unit where the
// record started, so that the same read can be tried again; a failing close
// is reported and frees the unit all the same.
TEST_F(RecordRuntime, FailedReadsAndClosesAreSystemErrors) {
  openOld(framedRecord("abc") + framedRecord("de"));
  {
    const platform::ScopedFileFaults faults({{platform::FileOperation::Read, "data.bin", 0, 1}});
    EXPECT_EQ(rec(3), status(kIoErrorSystem));
  }
  EXPECT_EQ(rec(3), "abc");
  EXPECT_EQ(rec(2), "de");
  const platform::ScopedFileFaults faults({{platform::FileOperation::Close, "data.bin", 0, -1}});
  EXPECT_EQ(closeUnit(kUnit), kIoErrorSystem);
  EXPECT_FALSE(isUnitOpen(kUnit));
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Old, FileForm::Unformatted), kIoOk);
  EXPECT_EQ(rec(3), "abc");  // the file is whole
}

// The data of record i of the batch tests: 18 bytes that differ record to record.
std::string batchRecord(int i) {
  std::string s = "rec:" + std::to_string(1000000 + i) + std::string(18, '.');
  return s.substr(0, 18);
}

// Writes records [0, count) on the open unit either one writeRecord each or
// in batches of up to `batch` (a writeRecord for each record a batch could
// not take). Returns the index of the first record whose write failed (count
// when none did) and counts the records that went through writeRecord.
int writeBatchRecords(int count, std::size_t batch, int& single) {
  single = 0;
  int i = 0;
  while (i < count) {
    unsigned char* data = nullptr;
    const std::size_t n = batch == 0 ? 0 : reserveFixedRecords(kUnit, 18, std::min<std::size_t>(batch, count - i), data);
    if (n == 0) {
      EXPECT_EQ(data, nullptr);
      ++single;
      if (writeRecord(kUnit, batchRecord(i).data(), 18) != kIoOk) return i;
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < n; ++k, ++i) std::memcpy(data + 26 * k, batchRecord(i).data(), 18);
  }
  return count;
}

TEST_F(RecordRuntime, BatchedRecordsAreTheRecordWritersBytesAcrossTheBufferEndAndAfterACut) {
  // 100000 records of 26 bytes fill the 1 MiB buffer more than twice; a
  // 5-byte record first puts the buffer's end inside a record.
  std::string expected = framedRecord("first");
  for (int i = 0; i < 100000; ++i) expected += framedRecord(batchRecord(i));
  expected += framedRecord("last");
  for (const std::size_t batch : {std::size_t{0}, std::size_t{7}, std::size_t{1000000}}) {
    SCOPED_TRACE(batch);
    ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Unknown, FileForm::Unformatted), kIoOk);
    ASSERT_EQ(writeRecord(kUnit, "first", 5), kIoOk);
    int single = 0;
    EXPECT_EQ(writeBatchRecords(100000, batch, single), 100000);
    // Only the records cut by the buffer's end go one by one.
    EXPECT_EQ(single, batch == 0 ? 100000 : 2);
    ASSERT_EQ(writeRecord(kUnit, "last", 4), kIoOk);
    EXPECT_TRUE(closed() == expected);
  }

  // A batch after a read cuts the file there, as a write does.
  openOld(framedRecord("one") + framedRecord("two") + framedRecord("three"));
  EXPECT_EQ(rec(3), "one");
  int single = 0;
  EXPECT_EQ(writeBatchRecords(2, 10, single), 2);
  EXPECT_EQ(single, 0);
  EXPECT_EQ(closed(), framedRecord("one") + framedRecord(batchRecord(0)) + framedRecord(batchRecord(1)));
}

TEST_F(RecordRuntime, BatchedRecordsFailWhereTheRecordWriterFailsAndAreRefusedOnUnitsThatCannotTakeThem) {
  // The first handing over of the buffer works, the second fails: both
  // writers stop at the same record and leave the same first megabyte.
  std::string results[2];
  int failedAt[2] = {0, 0};
  for (const int way : {0, 1}) {
    const platform::ScopedFileFaults faults({{platform::FileOperation::Write, "data.bin", 1, -1}});
    ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Unknown, FileForm::Unformatted), kIoOk);
    int single = 0;
    failedAt[way] = writeBatchRecords(100000, way == 0 ? 0 : 500, single);
    unsigned char* data = nullptr;
    EXPECT_EQ(reserveFixedRecords(kUnit, 18, 1, data), 0u);  // a failed unit takes no batch
    EXPECT_EQ(writeRecord(kUnit, "x", 1), kIoErrorSystem);
    EXPECT_EQ(closeUnit(kUnit), kIoErrorSystem);
    results[way] = test::readFile(path);
  }
  EXPECT_EQ(failedAt[0], failedAt[1]);
  EXPECT_EQ(failedAt[0], 2 * (1048576 / 26) + 1);  // the record that made the second megabyte overflow
  // The record at the buffer's end goes in piece by piece: the first
  // megabyte is handed over whole, cutting that record after its data.
  std::string firstMegabyte;
  for (int i = 0; firstMegabyte.size() < 1048576; ++i) firstMegabyte += framedRecord(batchRecord(i));
  firstMegabyte.resize(1048576);
  EXPECT_TRUE(results[0] == firstMegabyte);
  EXPECT_TRUE(results[1] == firstMegabyte);

  unsigned char* data = reinterpret_cast<unsigned char*>(&failedAt[0]);
  EXPECT_EQ(reserveFixedRecords(kUnit, 18, 1, data), 0u);  // no such unit
  EXPECT_EQ(data, nullptr);
  for (const FileForm form : {FileForm::Unformatted, FileForm::Formatted}) {
    openOld("", form);
    EXPECT_EQ(reserveFixedRecords(kUnit, 0, 1, data), 0u);
    EXPECT_EQ(reserveFixedRecords(kUnit, 18, 0, data), 0u);
    EXPECT_EQ(reserveFixedRecords(kUnit, std::size_t{1} << 40, 1, data), 0u);
    EXPECT_EQ(reserveFixedRecords(kUnit, 18, 1, data), form == FileForm::Unformatted ? 1u : 0u);
    if (data != nullptr) std::memcpy(data, batchRecord(5).data(), 18);
    EXPECT_EQ(closed(), form == FileForm::Unformatted ? framedRecord(batchRecord(5)) : "");
  }
}

// Bytes registered under a name are read in place of that file's content,
// with the same framing and statuses; writing opens the real file.
TEST_F(RecordRuntime, MemoryFilesStandInForTheirFileWhenRead) {
  const std::string bytes = framedRecord("abc") + framedRecord("de") + "\1\0";
  test::writeFile(path, "");
  setMemoryFile(path, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Old, FileForm::Unformatted, UnitUse::Read), kIoOk);
  unsigned char* data = nullptr;
  EXPECT_EQ(reserveFixedRecords(kUnit, 18, 1, data), 0u);  // memory is never written, nor lent for a batch
  EXPECT_EQ(rec(3), "abc");
  EXPECT_EQ(rec(3), status(kIoErrorRecord));  // shorter than asked
  EXPECT_EQ(rec(2), "de");
  EXPECT_EQ(rec(1), status(kIoErrorRecord));  // cut framing
  EXPECT_EQ(writeRecord(kUnit, "x", 1), kIoErrorUnit);  // memory is never written
  EXPECT_EQ(closeUnit(kUnit), kIoOk);
  setMemoryFile(path, {});
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Old, FileForm::Formatted), kIoOk);
  EXPECT_EQ(line(), status(kIoEnd));
  EXPECT_EQ(closeUnit(kUnit), kIoOk);
  clearMemoryFiles();
  ASSERT_EQ(openUnit(kUnit, path, OpenDisposition::Unknown, FileForm::Formatted), kIoOk);
  EXPECT_EQ(writeTextRecord(kUnit, "real"), kIoOk);
  EXPECT_EQ(closed(), "real\n");
}

}  // namespace
}  // namespace pc::fileio
