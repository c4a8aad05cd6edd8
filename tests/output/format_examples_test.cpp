// The smallest worked examples of the output formats, byte for byte as their
// headers show them.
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

TEST_F(Outputs, RecordContourFileOpensAPocketWithASeparatorRecord) {
  Pocket* p = pocket(square(1, 2, 3), 3.0f);
  EXPECT_EQ(console([&] { return writeRecordContourFile(list({p})); }), "");
  EXPECT_EQ(written("contour.bin").substr(0, 52),
            test::hexBytes("12 00 00 00  80 4f c3 47  80 4f c3 47  80 4f c3 47  17 fc ff ff  00 00  12 00 00 00"
                           "12 00 00 00  00 00 80 3f  00 00 00 40  00 00 40 40  15 fc ff ff  01 00  12 00 00 00"));
}

TEST_F(Outputs, LevelDumpOfOneFourPointContourTakes168Bytes) {
  add(0, {{1, 2}, {3, 2}, {3, 4}, {1, 2}}, 7.5f);
  EXPECT_EQ(console([&] { return writeLevelDump(levels.data(), 1); }), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(written("wlevel.tmp"),
            test::hexBytes("01 00 00 00  05 00 00 00  01 00 00 00"
                           "00 00 00 00 00 00 00 00  00 00 00 00 f0 69 f8 40  00 00 00 00 f0 69 f8 40"
                           "01 00 00 00 00 00 00 00  00 00 00 00 00 00 f0 3f  00 00 00 00 00 00 00 40"
                           "01 00 00 00 00 00 00 00  00 00 00 00 00 00 08 40  00 00 00 00 00 00 00 40"
                           "01 00 00 00 00 00 00 00  00 00 00 00 00 00 08 40  00 00 00 00 00 00 10 40"
                           "01 00 00 00 00 00 00 00  00 00 00 00 00 00 f0 3f  00 00 00 00 00 00 00 40"
                           "00 00 00 00  05 00 00 00  05 00 00 00  0c 00 00 00  05 00 00 00  00 00 00 00"
                           "00 00 00 00 00 00 1e 40"
                           "00 00 00 00"));
}

}  // namespace
}  // namespace pc::output_test
