/*
 * Prints the lost-output line, showing a null name or mode as empty, then ends the run.
 */
#include "output/lost_output.h"

#include <cstdio>

namespace pc {

void reportLostOutput(const char* name, const char* mode) {
  std::printf("*** Cannot open file %s in mode %s.\n", name != nullptr ? name : "", mode != nullptr ? mode : "");
  endRun(kLostOutputStatus);
}

}  // namespace pc
