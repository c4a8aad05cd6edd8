// The expander's debugging aids: the minimum buffer size log, watched names
// and the trap for undersized buffers.
#include "env_fixture.h"

namespace pc::test {
namespace {

TEST_F(EnvDeathTest, ExpanderDebuggingAids) {
  TempDir dir;
  set({{"TEMP", dir.path()}, {"TRX_EXPAND_MIN_BUFFER_SIZE", " 600abc"}});  // the minimum is read like atoi
  char buffer[601];
  std::vector<char> field(600);
  EXPECT_EQ(expandName("abc", buffer, 601), EXPAND_OK);  // 600 + 1 fits
  EXPECT_EQ(expandPath("abc", field), EXPAND_OK);        // 600 fits a field
  EXPECT_EQ(expandName(nullptr, buffer, 600), EXPAND_INVALID_ARGUMENT);
  field.resize(599);
  EXPECT_EQ(expandFileName("?X/y", field), EXPAND_UNDEFINED);
  EXPECT_EQ(expandText("not watched", field), EXPAND_OK);
  set("TRX_EXPAND_MIN_BUFFER_SIZE", "99999999999");  // clamped
  env_testing::resetExpanderSettings();
  EXPECT_EQ(expandPath("abc", field), EXPAND_OK);
  const std::string exe = std::regex_replace(platformConventions().executableSuffix, std::regex("\\."), "\\.");
  const std::string stamp = R"(\[\d{4}-\d\d-\d\d@\d\d:\d\d:\d\d\] MinBufferSize=)";
  const std::string log = fromDisk(readFile(dir.file("tarnex_expand_log.txt")));
  EXPECT_TRUE(std::regex_match(log,
                               std::regex(stamp + "601 > 600 \\(C\\) test_env" + exe + " expanding '<nullptr>'\n" + stamp +
                                          "600 > 599 \\(F\\) test_env" + exe + " expanding '\\?X/y'\n" + stamp +
                                          "2147483647 > 599 \\(F\\) test_env" + exe + " expanding 'abc'\n")))
      << log;
  // Traps: a negative minimum, a watched name, and the option for undersized buffers.
  set("TRX_EXPAND_MIN_BUFFER_SIZE", "-600");
  env_testing::resetExpanderSettings();
  EXPECT_EXIT(expandName("abc", buffer, 16), endedByBreakpointTrap(), "");
  set({{"TRX_EXPAND_MIN_BUFFER_SIZE", "600"}, {"TRX_EXPAND_WATCH", "x.bin| ;contour"}});
  EXPECT_EXIT(expandName("$TMP/contour.bin", buffer, 16), endedByBreakpointTrap(), "");
  EXPECT_EQ(expandName("other", buffer, 16), EXPAND_OK);
  set("TRX_BUFFER_TOO_SMALL_OPTION", "crash");
  EXPECT_EXIT(expandName("too long", buffer, 4), endedByBreakpointTrap(), "");
  set("TRX_BUFFER_TOO_SMALL_OPTION", "Crash");  // the exact word only
  EXPECT_EQ(expandName("too long", buffer, 4), EXPAND_BUFFER_TOO_SMALL);
  EXPECT_EQ(rec.warnings, (Lines{"_Expand(<nullptr>) = error -44 - invalid argument",
                                  "_Expand(\"too long\") = error -32 - buffer size 4 too small"}));
}

}  // namespace
}  // namespace pc::test
