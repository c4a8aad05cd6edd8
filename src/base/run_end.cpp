/*
 * Flushes both console streams so that buffered report text is not lost, then exits with the
 * caller's status.
 */
#include "base/run_end.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

void endRun(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

}  // namespace pc
