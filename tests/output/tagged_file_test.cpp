// The tagged contour file: every tag and the byte order mark read for update.
// Contours written a batch at a time are checked with the in-place writer.
#include "output_fixture.h"

namespace pc::output_test {
namespace {

TEST_F(Outputs, TaggedFileWritesEveryTagAndReadsTheByteOrderMarkForUpdate) {
  TaggedFile file = openTaggedFile(dir.file("t.bin").c_str(), "w+b");
  int records = 0;
  for (char tag : std::string("bpcrdmenfqP")) records += writeTaggedRecord(file, tag, -3.75f, 1e12f);
  closeTaggedFile(file);
  EXPECT_EQ(records, 9);  // unknown tags write nothing
  EXPECT_EQ(written("t.bin"), pack(256, 'b', -3.75f, 1e12f, 'p', -3.75f, 1e12f, 'c', -3, 2147483647) +
                                  pack('r', -3, 2147483647, 'd', -3, 'm', -3, 'e', -3.75f, 2147483647) +
                                  pack('n', -3.75f, 2147483647, 'f', -3.75f));
  for (const auto& [mark, swapped] : {std::pair{pack(256), false}, {pack(65536), true}, {std::string("\1"), true}}) {
    test::writeFile(dir.file("u.bin"), mark);
    file = openTaggedFile(dir.file("u.bin").c_str(), "r+b");
    EXPECT_EQ(file.swapBytes, swapped);
    writeTaggedRecord(file, 'd', 5.0f, 0.0f);  // after the mark
    closeTaggedFile(file);
    EXPECT_EQ(written("u.bin"), mark + pack('d', 5));
  }
}

}  // namespace
}  // namespace pc::output_test
