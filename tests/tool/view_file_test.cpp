#include "tool/view_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "tool/frame_matrix.h"

namespace pc {
namespace {

std::optional<ViewMatrices> parse(const std::string& bytes) {
  platform::File f;
  if (!f.openMemory("view", {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()})) {
    ADD_FAILURE() << "no memory file";
    return std::nullopt;
  }
  return readViewStream(f);
}

TEST(ViewNumbers, ReadLikeScanfWithoutNanOrInfinity) {
  double n[4] = {};
  ASSERT_TRUE(scanNumbers("  1 -2.5\t3e2 .25 trailing text", 4, n));
  EXPECT_EQ((std::vector<double>{n[0], n[1], n[2], n[3]}), (std::vector<double>{1.0, -2.5, 300.0, 0.25}));
  // A sign starts the next conversion even without a blank before it.
  ASSERT_TRUE(scanNumbers("1-2+3", 3, n));
  EXPECT_EQ(n[1], -2.0);
  // An exponent without digits is not part of the number.
  ASSERT_TRUE(scanNumbers("2e+ 4", 1, n));
  EXPECT_EQ(n[0], 2.0);
  ASSERT_TRUE(scanNumbers("1e400", 1, n));
  EXPECT_TRUE(std::isinf(n[0]));
  for (const char* bad : {"2e+ 4", "nan 1", "1 inf", "1", "1, 2", ". 1", "0x10 1", ""})
    EXPECT_FALSE(scanNumbers(bad, 2, n)) << bad;
}

TEST(ViewFile, BothLayoutsAndUnreadableContents) {
  const Matrix4 id = identityMatrix();
  const std::string body = "1 0 0\n0 1 0\n0 0 1\n1 0 0\n0 1 0\n0 0 1\n";
  const struct {
    std::string bytes;
    std::optional<ViewMatrices> expected;
  } rows[] = {
      // Four columns, each line one column: a translation by (10, 20, 30) in
      // the last one. Lines 6 to 9 are checked but the inverse is the
      // computed one.
      {"title\n1 0 0 0\n0 1 0 0\n0 0 1 0\n10 20 30 1\n9 9 9 9\n9 9 9 9\n9 9 9 9\n9 9 9 9\n",
       ViewMatrices{{1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1},
                    {1, 0, 0, -10, 0, 1, 0, -20, 0, 0, 1, -30, 0, 0, 0, 1}}},
      // Three columns keep their own inverse; line 3 is the second column.
      {"title\r\n2 0 0\r\n0 3 0\r\n0 0 4\r\n7 0 0\r\n0 8 0\r\n0 0 9\r\n",
       ViewMatrices{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1},
                    {7, 0, 0, 0, 0, 8, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1}}},
      {"t\n1 2 3\n4 5 6\n7 8 9\n1 0 0\n0 1 0\n0 0 1\n",
       ViewMatrices{{1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1}, id}},
      // Four numbers on lines 2 to 8 only: the three-column reading of the
      // same lines takes the first three numbers of each.
      {"t\n1 0 0 5\n0 1 0 5\n0 0 1 5\n2 0 0 5\n0 2 0 5\n0 0 2 5\n9 9 9 9\n",
       ViewMatrices{id, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}}},
      // The numbers of line 2 come after 600 blanks: beyond the 511
      // characters read, so the line gives nothing; the rest of a long line
      // is not a line of its own.
      {"t\n" + std::string(600, ' ') + body, std::nullopt},
      {std::string(1 << 20, 'x') + "\n" + body, ViewMatrices{id, id}},
      // Too few lines of numbers, and a NUL that hides the rest of its line;
      // what is no number is ViewNumbers'.
      {"title\n1 0 0\n0 1 0\n0 0 1\n", std::nullopt},
      {std::string("t\n1 0\0 0\n0 1 0\n0 0 1\n1 0 0\n0 1 0\n0 0 1\n", 40), std::nullopt}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const std::optional<ViewMatrices> v = parse(rows[i].bytes), &expected = rows[i].expected;
    ASSERT_EQ(v.has_value(), expected.has_value());
    if (!v) continue;
    EXPECT_EQ(std::pair(v->mat, v->inv_mat), std::pair(expected->mat, expected->inv_mat));
  }
}

}  // namespace
}  // namespace pc
