// The smallest worked example of the tagged contour file, byte for byte as
// its header shows it: the bytes the other output tests pack for themselves.
#include "output_fixture.h"
#include "support/hex_bytes.h"

namespace pc::output_test {
namespace {

TEST_F(Outputs, TaggedFileOfOneRecordIsTheMarkAndNineBytes) {
  TaggedFile file = openTaggedFile(dir.file("t.bin").c_str(), "w+b");
  EXPECT_EQ(writeTaggedRecord(file, 'd', 5.0f, 0.0f), 1);
  closeTaggedFile(file);
  EXPECT_EQ(written("t.bin"), test::hexBytes("00 01 00 00  64 05 00 00 00"));
}

}  // namespace
}  // namespace pc::output_test
