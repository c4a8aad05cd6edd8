// Path expansion writes Windows names: every `/` turned into `\`, runs of
// separators collapsed, drive letters and UNC names as the system takes them.
#include <gtest/gtest.h>

#include <string>

#include "env/path_expander.h"
#include "support/test_support.h"

namespace pc::test {
namespace {

TEST(PathExpansionWin32, SlashesBecomeBackslashes) {
  ScopedEnv root("PCT_ROOT", "C:/suite//zone/");
  ScopedEnv tmp("TRXTMPDIR", "D:\\w\\tmp\\");
  const std::pair<const char*, const char*> cases[] = {
      {"$PCT_ROOT/tmp/contour.bin", "C:\\suite\\zone\\tmp\\contour.bin"},
      {"$TMP/contour.bin", "D:\\w\\tmp\\contour.bin"},
      {"\\\\server\\share//f", "\\server\\share\\f"},
      {"a/b\\/c", "a\\b\\c"},
  };
  for (const auto& [source, expected] : cases) {
    char buffer[512];
    ASSERT_EQ(expandName(source, buffer, sizeof buffer), EXPAND_OK) << source;
    EXPECT_EQ(std::string(buffer), expected) << source;
  }
  // The text form leaves separators as written.
  std::vector<char> field(32, '#');
  ASSERT_EQ(expandText("$PCT_ROOT/x", field), EXPAND_OK);
  EXPECT_EQ(std::string(field.data(), field.size()), "C:/suite//zone//x" + std::string(15, ' '));
}

}  // namespace
}  // namespace pc::test
