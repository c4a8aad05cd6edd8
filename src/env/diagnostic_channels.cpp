/*
 * Routes warnings, fatal errors and trace messages through three replaceable handlers held in
 * file-level slots. Each set function swaps a slot and returns the previous handler, so a caller
 * can put it back later. The default handlers print one flushed line, and the default fatal
 * handler then ends the run.
 */
#include "env/diagnostic_channels.h"

#include <cstdio>

#include "base/run_end.h"
#include "platform/platform.h"

namespace pc {

namespace {

MessageHandler warningHandler = defaultWarningHandler;
MessageHandler fatalHandler = defaultFatalHandler;
MessageHandler traceHandler = defaultTraceHandler;

MessageHandler install(MessageHandler& slot, MessageHandler handler, MessageHandler fallback) {
  const MessageHandler previous = slot;
  // A null handler reinstates the default, so a slot is never empty and the dispatch functions
  // below can call it without a check.
  slot = handler != nullptr ? handler : fallback;
  return previous;
}

void printLine(std::FILE* stream, const char* message) {
  std::fprintf(stream, "%s\n", message != nullptr ? message : "");
  std::fflush(stream);
}

}  // namespace

bool verboseChannels() {
  const auto value = platform::getEnv("TRX_TRXFILES_VERBOSE");
  // Any value except exactly "off" turns verbosity on, and an unset variable leaves it off.
  return value.has_value() && *value != "off";
}

// An installed custom trace handler makes tracing active even while verbosity is off.
bool traceActive() { return traceHandler != defaultTraceHandler || verboseChannels(); }

MessageHandler setWarningHandler(MessageHandler handler) {
  return install(warningHandler, handler, defaultWarningHandler);
}
MessageHandler setFatalHandler(MessageHandler handler) {
  return install(fatalHandler, handler, defaultFatalHandler);
}
MessageHandler setTraceHandler(MessageHandler handler) {
  return install(traceHandler, handler, defaultTraceHandler);
}

void defaultWarningHandler(const char* message) {
  printLine(verboseChannels() ? stdout : stderr, message);
}

void defaultFatalHandler(const char* message) {
  defaultWarningHandler(message);
  endRun(kStatusFatalChannel);
}

void defaultTraceHandler(const char* message) {
  if (verboseChannels()) printLine(stdout, message);
}

void warning(const char* message) { warningHandler(message); }
void warning(const std::string& message) { warningHandler(message.c_str()); }
void fatal(const char* message) { fatalHandler(message); }
void fatal(const std::string& message) { fatalHandler(message.c_str()); }
void trace(const char* message) { traceHandler(message); }
void trace(const std::string& message) { traceHandler(message.c_str()); }

}  // namespace pc
