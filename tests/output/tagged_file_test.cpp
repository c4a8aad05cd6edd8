// The tagged contour file: every tag, the byte order mark read for update,
// and contours written a batch at a time.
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

// Runs of points written in batches straight into the block: the records
// are those of one 'p' per point and an 'f' per run, across block flushes,
// with separators (NaN and a half-separator included) leading, doubled and
// trailing.
TEST_F(Outputs, TaggedContoursAcrossBlockFlushesGiveOneRecordPerPointAndRun) {
  std::vector<Point> pts;
  std::string expected = pack(256);
  bool inRun = false;
  const Point separators[] = {S, {std::nanf(""), 0.0f}, {1.0f, 99999.0f}};
  pts.push_back(S);
  for (int i = 0; i < 300000; ++i) {
    if (i % 977 == 0 || i % 977 == 1 || i % 4099 == 5) {
      pts.push_back(separators[i % 3]);
      if (inRun) expected += pack('f', 0.0f);
      inRun = false;
      continue;
    }
    const Point p{static_cast<float>(i) * 0.25f - 7.0f, static_cast<float>(i % 613) * -1.5f};
    pts.push_back(p);
    expected += pack('p', p.x, p.y);
    inRun = true;
  }
  if (inRun) expected += pack('f', 0.0f);
  ASSERT_GT(expected.size(), 2 * OutputFile::kBlockSize);

  TaggedFile file = openTaggedFile(dir.file("c.bin").c_str(), "wb");
  writeContours(file, pts.data(), static_cast<std::int32_t>(pts.size()));
  writeContours(file, pts.data(), 0);
  writeTaggedRecord(file, 'e', 0.0f, 0.0f);
  closeTaggedFile(file);
  EXPECT_EQ(written("c.bin"), expected + pack('e', 0.0f, 0));
}

}  // namespace
}  // namespace pc::output_test
