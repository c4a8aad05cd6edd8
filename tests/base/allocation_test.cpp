#include <gtest/gtest.h>

#include <new>

#include "base/allocation.h"
#include "base/run_end.h"
#include "support/system_fixtures.h"

namespace pc {
namespace {

// Any allocation that cannot be had (a standard container growing, here the
// handler called as operator new calls it) ends in the boxed report and
// status 1, not in std::bad_alloc and std::terminate. The handler is called
// directly because sanitizer builds end on a huge request before it.
TEST(AllocationPolicyDeathTest, ExhaustedHeapEndsInTheBoxedReport) {
  EXPECT_EXIT(
      {
        test::mirrorStandardOutputOnStandardError();
        installAllocationPolicy();
        std::new_handler handler = std::get_new_handler();
        if (handler != nullptr) handler();
        endRun(0);
      },
      testing::ExitedWithCode(kStatusFatalReport),
      testing::ContainsRegex("\n\\*+\n\\*\\*\\* ERROR : Memory Allocation Failure\n\\*\\*\\* FILE  : heap\n"
                             "\\*\\*\\* LINE  : 35\n\\*+\n\n$"));
}

}  // namespace
}  // namespace pc
