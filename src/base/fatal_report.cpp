/*
 * Prints the boxed error report for an array failure on standard output, with empty text in place
 * of a null message or file name, then ends the run with status 1.
 */
#include "base/fatal_report.h"

#include <cstdio>

#include "base/run_end.h"

namespace pc {

void FatalReport(const char* sourceFile, int line, const char* message) {
  std::printf("\n");
  std::printf("*************************************\n");
  std::printf("*** ERROR : %s\n", message != nullptr ? message : "");
  std::printf("*** FILE  : %s\n", sourceFile != nullptr ? sourceFile : "");
  std::printf("*** LINE  : %d\n", line);
  std::printf("*************************************\n\n");
  endRun(kStatusFatalReport);
}

}  // namespace pc
