// The one way the program ends a run early. Every report that cannot let the
// run go on (the boxed array report, the record runtime's fatal error, the
// lost output file, the fatal message channel) prints its text and then ends
// here, so that what is flushed on the way out is decided in one place.
#pragma once

namespace pc {

// Exit statuses the suite's callers know the early ends by.
inline constexpr int kStatusFatalReport = 1;  // the boxed report: no memory, bad index
inline constexpr int kStatusRuntimeStop = 2;  // the record runtime's fatal error
inline constexpr int kStatusLostOutput = -1;  // an output file could not be opened
inline constexpr int kStatusFatalChannel = -1;  // the fatal message channel's default

// Flushes the console streams and ends the process with `status`; the exit
// handlers registered by the layers above (open units, the held zone lock)
// still run.
[[noreturn]] void endRun(int status);

}  // namespace pc
