// The smallest unformatted record, byte for byte as record_runtime.h shows it.
#include <gtest/gtest.h>

#include <cstdint>

#include "fileio/record_runtime.h"
#include "support/hex_bytes.h"
#include "support/test_support.h"

namespace pc::fileio {
namespace {

TEST(RecordExample, OneInt32RecordIsTwelveBytesBothWays) {
  test::TempDir dir;
  const std::string path = dir.file("one.bin");
  const std::string expected = test::hexBytes("04 00 00 00  07 00 00 00  04 00 00 00");
  const std::int32_t seven = 7;
  ASSERT_EQ(openUnit(12, path, OpenDisposition::New, FileForm::Unformatted), kIoOk);
  ASSERT_EQ(writeRecord(12, &seven, sizeof seven), kIoOk);
  ASSERT_EQ(closeUnit(12), kIoOk);
  EXPECT_EQ(test::readFile(path), expected);

  // Read back from those bytes, then the end.
  test::writeFile(path, expected);
  std::int32_t read = 0;
  ASSERT_EQ(openUnit(12, path, OpenDisposition::Old, FileForm::Unformatted, UnitUse::Read), kIoOk);
  EXPECT_EQ(readRecord(12, &read, sizeof read), kIoOk);
  EXPECT_EQ(read, 7);
  EXPECT_EQ(readRecord(12, &read, sizeof read), kIoEnd);
  EXPECT_EQ(closeUnit(12), kIoOk);
}

}  // namespace
}  // namespace pc::fileio
