// The message channels' defaults: where warnings, traces and fatal messages go.
#include "env_fixture.h"

namespace pc::test {
namespace {

TEST_F(EnvDeathTest, DefaultChannels) {
  setWarningHandler(nullptr);
  setTraceHandler(nullptr);
  // Standard output and standard error of a warning and a trace, joined by '|'.
  const auto streams = [] {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    warning("w");
    trace(std::string("t"));
    const std::string out = testing::internal::GetCapturedStdout();
    return out + "|" + testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(streams(), "|w\n");
  EXPECT_EXIT(setFatalHandler(nullptr); fatal("TRXZONE is not defined\n"), testing::ExitedWithCode(platformConventions().fatalExitStatus),
              "^TRXZONE is not defined\n\n$");
  set("TRX_TRXFILES_VERBOSE", "off");
  EXPECT_EQ(streams(), "|w\n");
  set("TRX_TRXFILES_VERBOSE", "OFF");  // only the exact "off" is quiet
  EXPECT_EQ(streams(), "w\nt\n|");
  EXPECT_EXIT(std::freopen(nullDevice().c_str(), "w", stdout); setFatalHandler(nullptr); fatal("quiet"),
              testing::ExitedWithCode(platformConventions().fatalExitStatus), "^$");  // on standard output: nothing on stderr
}

}  // namespace
}  // namespace pc::test
