// load_messages: one environ.cfg file, line by line, into a message table.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "env/configuration_loader.h"
#include "env/configuration_loader_internal.h"
#include "env/configuration_loader_syntax.h"
#include "env/diagnostic_channels.h"
#include "env/line_source.h"
#include "env/variable_lookup.h"
#include "platform/platform.h"

namespace pc {

namespace {

// Each name that a regular file opened successfully under, in the order opened; a name is recorded
// before its parse, so a file that then fails to parse is still listed.
std::vector<std::string>& filesRead() {
  static std::vector<std::string> files;
  return files;
}

// A line longer than the buffer only draws a warning; reading goes on.
constexpr std::size_t lineBufferSize = 1024;
constexpr std::size_t longestLine = lineBufferSize - 1;
// At most seven /if levels can be open; used_ holds one flag per level plus index 0 for the top
// level.
constexpr int deepestNesting = 7;
// Entry records hold 16-bit line numbers; later lines keep the largest.
constexpr std::int64_t largestRecordedLine = 65535;

std::string fileMessage(const char* fileName, std::int64_t line, std::string_view text) {
  return "load_messages: file '" + std::string(fileName) + "', line " + std::to_string(line) + " : " +
         std::string(text);
}

// Makes the table being filled visible to the lookups of the conditions.
class ReadingScope {
 public:
  // Saves the table that an enclosing load was reading and restores it on destruction, so a load
  // started by a lookup inside another load gives the outer table back.
  explicit ReadingScope(MessageTable* table) : previous_(tableBeingRead()) { tableBeingRead() = table; }
  ~ReadingScope() { tableBeingRead() = previous_; }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  MessageTable* previous_;
};

class Parser {
 public:
  Parser(MessageTable* table, bool newTable, std::int32_t origin, const char* fileName)
      : table_(table), newTable_(newTable), origin_(origin), fileName_(fileName) {
    // The top level is always a taken branch.
    used_[0] = true;
  }

  // True when the file was read completely and stored.
  bool run(VCL8BLineSource& source) {
    char buffer[lineBufferSize];
    // A fatal give-up or a refused section or entry stops reading at once.
    while (!failed_ && !gaveUp_ && source.hasMore() != 0) {
      const std::size_t length = source.readLine(buffer, sizeof buffer);
      if (length == 0 && source.hasMore() == 0) break;  // the end, after a final line end
      ++line_;
      // The length less the line end is compared with 1023, so a line of exactly 1023 characters
      // passes.
      if (length - source.lineEndLength() > longestLine) {
        warning(fileMessage(fileName_, line_, "Input line too long"));
      }
      if (skipping_) {
        skipLine(buffer);
      } else {
        useLine(buffer);
      }
    }
    if (gaveUp_) return false;
    if (skipping_) return giveUp(line_, "'/if' without '/endif'");
    if (depth_ != 0) return giveUp(-1, "'/if' without '/endif' at end of file.");
    if (failed_) return giveUp(0, "Error loading file.");
    shrinkTable(table_);
    return true;
  }

 private:
  bool giveUp(std::int64_t line, std::string_view text) {
    fatal(fileMessage(fileName_, line, text));
    gaveUp_ = true;
    return false;
  }

  std::uint16_t recordedLine() const {
    return static_cast<std::uint16_t>(line_ < largestRecordedLine ? line_ : largestRecordedLine);
  }

  void useLine(const char* buffer) {
    const std::string_view raw(buffer);
    const std::string_view stripped = stripConfigurationBlanks(raw);
    std::string text(stripped);
    cutComment(text);
    if (text.empty()) return;
    switch (classifyLine(text)) {
      case ConfigurationLine::If:
        openCondition(text);
        return;
      case ConfigurationLine::Else:
        if (depth_ == 0) {
          giveUp(line_, "'/else' without '/if'");
          return;
        }
        // Reached only inside a taken branch, so the flag becomes false and the else part is
        // skipped.
        used_[depth_] = !used_[depth_];
        if (!used_[depth_]) startSkipping();
        return;
      case ConfigurationLine::Endif:
        if (depth_ == 0) {
          giveUp(line_, "'/endif' without '/if'");
          return;
        }
        --depth_;
        return;
      case ConfigurationLine::UnknownKeyword:
        giveUp(line_, "Unknown keyword : '" + text + "'");
        return;
      case ConfigurationLine::Section: {
        const std::string_view name = sectionNameOf(text);
        // A new table takes sections as they come; an existing one reuses a section of that name,
        // so later files overload earlier ones.
        section_ = newTable_ ? addSection(table_, name) : findOrAddSection(table_, name);
        if (section_ == refusedSection || section_ < 0) {
          section_ = -1;
          failed_ = true;
        }
        return;
      }
      case ConfigurationLine::Entry: {
        // Entries before the first section, or after a refused one, are dropped without error.
        if (section_ < 0) return;  // before the first section
        // The entry keeps the blanks that led its line.
        const std::string entry = std::string(raw.substr(0, static_cast<std::size_t>(stripped.data() - raw.data()))) + text;
        // addEntry fills a new table; setEntry replaces or adds in an existing one. Either stores
        // the file's origin and its clamped line.
        const int result = newTable_ ? addEntry(table_, section_, entry, origin_, recordedLine())
                                     : setEntry(table_, section_, entry, origin_, recordedLine());
        if (result != 0) failed_ = true;
        return;
      }
    }
  }

  void openCondition(const std::string& line) {
    if (depth_ >= deepestNesting) {
      giveUp(line_, "too many nested conditions: " + line);
      return;
    }
    ++depth_;
    // The level reads as not taken while its condition is evaluated, and stays so if the
    // evaluation gives up.
    used_[depth_] = false;
    // The condition is the text after the first three characters of the line.
    const bool holds = conditionHolds(line, std::string_view(line).substr(3));
    if (gaveUp_) return;
    used_[depth_] = holds;
    if (!holds) startSkipping();
  }

  bool conditionHolds(const std::string& line, std::string_view condition) {
    const ConditionParts parts = parseCondition(condition);
    const std::optional<std::string> value = lookupVariable(parts.name);
    // Without an operator, the condition holds when the variable exists at all.
    if (parts.op.empty()) return value.has_value();
    // An unknown variable compared with a value only warns; its branch is skipped.
    if (!value) {
      warning("load_messages: file '" + std::string(fileName_) + "' line " + std::to_string(line_) +
              ", unknown variable : '" + line + "'\n");
      return false;
    }
    // Exact comparison of the variable's value with the text.
    if (parts.op == "==") return *value == parts.text;
    if (parts.op == "!=") return *value != parts.text;
    // Any other operator ends the file with a fatal message.
    giveUp(line_, "invalid condition: " + line);
    return false;
  }

  void startSkipping() {
    skipping_ = true;
    // Counts the /if lines nested inside the skipped branch, so their /else and /endif are not
    // taken as this level's.
    skippedNesting_ = 0;
  }

  // A line of a false branch: only the keywords that end it count.
  void skipLine(const char* buffer) {
    // The raw line is classified, as its blanks and comments were never stripped.
    switch (classifySkippedLine(buffer)) {
      case SkippedLine::If:
        ++skippedNesting_;
        return;
      case SkippedLine::Else:
        if (skippedNesting_ == 0) {
          // The false /if branch ends and its /else branch is read.
          used_[depth_] = true;
          skipping_ = false;
        }
        return;
      case SkippedLine::Endif:
        if (skippedNesting_ == 0) {
          // This closes the level whose branch was skipped.
          --depth_;
          skipping_ = false;
        } else {
          --skippedNesting_;
        }
        return;
      case SkippedLine::Other:
        return;
    }
  }

  MessageTable* table_;
  bool newTable_;
  std::int32_t origin_;
  const char* fileName_;
  std::int64_t line_ = 0;
  int section_ = -1;
  int depth_ = 0;
  bool used_[deepestNesting + 1] = {};
  bool skipping_ = false;
  // Unbounded, since skipped lines are never checked against the nesting limit.
  std::uint64_t skippedNesting_ = 0;
  bool failed_ = false;
  bool gaveUp_ = false;
};

}  // namespace

LoadOutcome loadMessagesFromStream(MessageTable* table, const char* fileName, platform::File& stream) {
  CL8BFile source(&stream);
  const bool newTable = table == nullptr;
  // A table passed in is filled in place; otherwise a new one is made and owned here until it is
  // returned.
  MessageTable* target = newTable ? createTable() : table;
  // The file name is stored in the table, and its index tags every entry read from this file.
  const std::int32_t origin = target != nullptr ? storeFileName(target, fileName) : -1;
  if (origin < 0) {
    if (newTable) destroyTable(target);
    fatal(fileMessage(fileName, 0, "Error loading file."));
    return {nullptr, true};
  }
  bool loaded = false;
  {
    // The scope closes before the outcome is built, so the lookups see the previous table again.
    const ReadingScope reading(target);
    Parser parser(target, newTable, origin, fileName);
    loaded = parser.run(source);
  }
  if (loaded) return {target, false};
  // A table made here is released on failure; a table passed in is kept, while the outcome's
  // nullptr and gaveUp tell the caller to keep its own pointer.
  if (newTable) destroyTable(target);
  return {nullptr, true};
}

LoadOutcome loadMessagesFile(MessageTable* table, const char* fileName) {
  // No name means nothing to read, which is not a failure.
  if (fileName == nullptr) return {table, false};
  const std::string name(fileName);
  // Cleared so that openError reflects this open alone.
  errno = 0;
  platform::FileMode mode;
  mode.translation = platform::Translation::Text;
  mode.kinds = platform::FileKinds::RegularOnly;
  platform::File stream;
  const bool opened = stream.open(name, mode);
  const int openError = errno;
  if (!opened) {
    // A missing file is neither recorded nor an error, and the table is returned unchanged.
    if (!platform::pathExists(name)) return {table, false};  // a missing file is skipped
    // Directories, FIFOs and devices are never read: a FIFO would block.
    const std::string reason = platform::isDirectory(name)       ? std::strerror(EISDIR)
                               : !platform::isRegularFile(name) ? "Not a regular file"
                               : std::strerror(openError != 0 ? openError : EACCES);
    // The reason is the EISDIR text for a directory, "Not a regular file" for other non-regular
    // paths, else the open's errno, or EACCES when the open set none.
    fatal(fileMessage(fileName, 0, "Error opening file - " + reason));
    return {nullptr, true};
  }
  filesRead().push_back(name);
  return loadMessagesFromStream(table, fileName, stream);
}

const std::vector<std::string>& configurationFilesRead() { return filesRead(); }

void clearFilesRead() { filesRead().clear(); }

MessageTable* load_messages(MessageTable* table, const char* fileName) {
  // The give-up flag is dropped: a failed load yields nullptr.
  return loadMessagesFile(table, fileName).table;
}

MessageTable* load_messages_from_buffer(MessageTable* table, const char* fileName, const unsigned char* data,
                                        std::size_t size) {
  // A null data pointer is accepted only with size 0, which reads as an empty file; a buffer is
  // never added to configurationFilesRead.
  if (fileName == nullptr || (data == nullptr && size > 0)) return table;
  platform::File stream;
  if (!stream.openMemory(fileName, {data, size})) return table;
  return loadMessagesFromStream(table, fileName, stream).table;
}

}  // namespace pc
