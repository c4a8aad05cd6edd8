// The level dump: its records, its index and a dump that cannot be completed.
#include "output_fixture.h"

namespace pc::output_test {
namespace {

const std::string kDumpSeparator = pack(0, 0, 99999.0, 99999.0);

std::string outline(const Contour& points) {
  std::string r = kDumpSeparator;
  for (const Point& p : points) r += pack(1, 0, double{p.x}, double{p.y});
  return r;
}
std::string indexEntry(std::int32_t level, std::int32_t records, std::int32_t offset, double z) {
  return pack(level, records, records, offset, records, 0, z);
}

TEST_F(Outputs, LevelDumpHasTheOuterContoursWithTheirIslandsUntilAnOpenContour) {
  ContourNode* a = add(0, square(0, 0, 100), 4.0f);
  ContourNode* island = add(0, square(10, 10, 40), 4.0f, a);
  add(0, square(60, 60, 5), 4.0f, a);
  add(0, square(20, 20, 5), 4.0f, island);  // an outer contour inside an island
  add(0, square(200, 0, 10), 4.25f);        // the level takes the Z of its last outer contour
  add(1, square(1, 1, 8), 2.0f);
  add(1, kShortRun, 2.0f);  // blanked, still one record per entry
  add(2, kOpenSquare, 1.0f);
  console([&] { return writeLevelDump(levels.data(), 3); });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(written("wlevel.tmp"), pack(2, 40, 1) + outline(square(0, 0, 100)) + outline(square(10, 10, 40)) +
                                       outline(square(60, 60, 5)) + outline(square(20, 20, 5)) +
                                       outline(square(200, 0, 10)) + outline(square(1, 1, 8)) + kDumpSeparator +
                                       kDumpSeparator + kDumpSeparator + kDumpSeparator + indexEntry(0, 30, 12, 4.25) +
                                       indexEntry(1, 10, 12 + 24 * 30, 2.0) + pack(0, 1));
}

// A dump whose file was made but not completely written is a lost output:
// its report and status -1, after the dump went on as far as it could (a
// level whose records failed loses only its index entry). A dump whose file
// cannot be made at all lets the run go on.
TEST_F(Outputs, LevelDumpThatCannotBeCompletelyWrittenIsLost) {
  const std::string lost = "*** Cannot open file " + dir.file("wlevel.tmp") + " in mode w+b.\n";
  // A death test in a fresh process cannot leave its file to this one.
  if (!test::platformConventions().forkedDeathTests) GTEST_SKIP() << "death tests do not share this process's files";
  const auto dump = [&](std::int32_t levelCount, int failing) {
    // The write calls are counted over the run: only the one numbered `failing` fails.
    platform::injectFileFault({platform::FileOperation::Write, "wlevel.tmp", failing - 1, 1});
    std::fflush(stdout);
    ::dup2(2, 1);  // the report goes to standard output, death tests see standard error
    writeLevelDump(levels.data(), levelCount);
    std::exit(0);
  };
  for (std::size_t i = 0; i < 3; ++i) add(i, square(0, 0, 10.0f + static_cast<float>(i)), static_cast<float>(i));
  EXPECT_EXIT(dump(3, 3), testing::ExitedWithCode(test::platformConventions().fatalExitStatus), testing::Eq(lost));  // header, level 0, then level 1 fails
  // Level 2 at its own offset, after the hole level 1 left.
  EXPECT_EQ(written("wlevel.tmp"), pack(2, 18, 0) + outline(square(0, 0, 10)) + std::string(24 * 6, '\0') +
                                       outline(square(0, 0, 12)) + indexEntry(0, 6, 12, 0.0) +
                                       indexEntry(2, 6, 12 + 24 * 12, 2.0) + pack(0, 2));
  for (int failing : {1, 3}) {  // the header; the index
    EXPECT_EXIT(dump(1, failing), testing::ExitedWithCode(test::platformConventions().fatalExitStatus), testing::Eq(lost)) << failing;
  }
  EXPECT_EQ(written("wlevel.tmp"), pack(-1, -1, -1) + outline(square(0, 0, 10)));

  refuse(platform::FileOperation::Open, "wlevel.tmp");
  console([&] { return writeLevelDump(levels.data(), 1); });
  EXPECT_EQ(result, -1);
}

}  // namespace
}  // namespace pc::output_test
