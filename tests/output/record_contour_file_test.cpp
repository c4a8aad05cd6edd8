// The record contour file of a pocket far larger than the unit's buffer:
// every record, and the separators of entries that are no points.
#include "output_fixture.h"

namespace pc::output_test {
namespace {

std::string pointRecord(float x, float y, float z) { return test::framedRecord(pack(x, y, z, -1003, std::int16_t{1})); }
const std::string kSeparatorRecord = test::framedRecord(pack(99999.0f, 99999.0f, 99999.0f, -1001, std::int16_t{0}));

TEST_F(Outputs, RecordContourFileOfAPocketLargerThanTheBufferHoldsEveryRecord) {
  // Two closed circles of 30000 points (1.5 MiB of records) in one contour,
  // parted by a NaN entry and a far one; an island of a square.
  Contour outer;
  for (const float r : {1000.0f, 500.0f}) {
    for (int i = 0; i < 30000; ++i) {
      const double a = 6.283185307179586 * i / 30000.0;
      outer.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    outer.push_back({r, 0.0f});
    if (r > 600.0f) outer.insert(outer.end(), {{std::nanf(""), 5.0f}, {3.0f, -95000.0f}});
  }
  const auto one = list({pocket(outer, -2.5f, {square(0, 0, 10)}), pocket(square(5, 5, 1), 8.0f)});
  EXPECT_EQ(console([&] { return writeRecordContourFile(one); }), "");
  EXPECT_EQ(result, 0);

  std::string expected = kSeparatorRecord;
  for (const Point& p : outer) expected += isPointEntry(p) ? pointRecord(p.x, p.y, -2.5f) : kSeparatorRecord;
  expected += kSeparatorRecord;
  for (const Point& p : square(0, 0, 10)) expected += pointRecord(p.x, p.y, -2.5f);
  expected += kSeparatorRecord;
  for (const Point& p : square(5, 5, 1)) expected += pointRecord(p.x, p.y, 8.0f);
  expected += kSeparatorRecord;  // the file's last record
  const std::string file = written("contour.bin");
  ASSERT_EQ(file.size(), expected.size());
  EXPECT_TRUE(file == expected);
}

}  // namespace
}  // namespace pc::output_test
