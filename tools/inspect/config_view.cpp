#include "config_view.h"

#include <map>
#include <optional>
#include <set>

#include "env/configuration_loader.h"
#include "env/configuration_loader_syntax.h"
#include "env/diagnostic_channels.h"
#include "env/message_table.h"
#include "env/message_table_internal.h"
#include "env/path_expander.h"
#include "env/reference_scanner.h"
#include "env/variable_lookup.h"
#include "env/work_zone.h"
#include "json_stream.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "report.h"

namespace pc::inspect {

namespace {

// The loader ends the process on a fatal message; the inspector keeps the
// message and reports it instead. The loader gives up where it stands when
// the handler returns.
std::string* fatalMessage = nullptr;

void keepFatal(const char* message) {
  if (fatalMessage != nullptr && fatalMessage->empty()) {
    *fatalMessage = message;
    while (!fatalMessage->empty() && fatalMessage->back() == '\n') fatalMessage->pop_back();
  }
}

void toStandardError(const char* message) { std::fprintf(stderr, "%s\n", message); }

bool verbose() {
  const std::optional<std::string> setting = platform::getEnv("TRX_TRXFILES_VERBOSE");
  return setting && *setting != "off";
}

// The listing owns standard output, JSON above all: the loader's warnings
// and, when asked for, its trace go to standard error, and a fatal message
// is kept for the report.
class ChannelScope {
 public:
  explicit ChannelScope(std::string& message)
      : fatal_(setFatalHandler(keepFatal)),
        warning_(setWarningHandler(toStandardError)),
        trace_(verbose() ? setTraceHandler(toStandardError) : nullptr) {
    fatalMessage = &message;
  }
  ~ChannelScope() {
    setFatalHandler(fatal_);
    setWarningHandler(warning_);
    if (trace_ != nullptr) setTraceHandler(trace_);
    fatalMessage = nullptr;
  }
  ChannelScope(const ChannelScope&) = delete;
  ChannelScope& operator=(const ChannelScope&) = delete;

 private:
  MessageHandler fatal_, warning_, trace_;
};

// While the configuration is looked at, $TMP must not number a new zone nor
// create its directory: TRXTMPDIR answers it for that time, as it would for
// the program, and is removed again afterwards.
class TemporaryStandIn {
 public:
  TemporaryStandIn() : set_(!platform::getEnv("TRXTMPDIR").has_value()) {
    if (set_) platform::setEnv("TRXTMPDIR", "<temporary directory>");
  }
  ~TemporaryStandIn() {
    if (set_) platform::unsetEnv("TRXTMPDIR");
  }
  TemporaryStandIn(const TemporaryStandIn&) = delete;
  TemporaryStandIn& operator=(const TemporaryStandIn&) = delete;
  bool standsIn() const { return set_; }
  void answer(const std::string& directory) const {
    if (set_) platform::setEnv("TRXTMPDIR", directory);
  }

 private:
  bool set_;
};

std::string expanded(const std::string& text) {
  if (text.find_first_of("$?") == std::string::npos) return {};
  std::string result;
  if (isHardExpansionError(substituteReferences(text, result))) return "<cannot be expanded>";
  return result;
}

// The zone's number as its "workzone.num" holds it (the first line without
// its trailing blanks), read and never written.
std::optional<std::string> zoneNumberFile(std::string& fileName) {
  char buffer[512];
  if (expandName("$TRXZONE/workzone.num", buffer, sizeof buffer) != EXPAND_OK) return std::nullopt;
  fileName = buffer;
  platform::FileMode mode;
  mode.kinds = platform::FileKinds::RegularOnly;
  platform::File file;
  if (!file.open(fileName, mode)) return std::string();
  // At most 79 characters of the first line, up to a NUL.
  std::string number;
  for (int c = file.readByte(); c > 0 && number.size() < 79; c = file.readByte()) {
    number.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (file.failed()) number.clear();
  while (!number.empty() && isConfigurationBlank(number.back())) number.pop_back();
  return number;
}

void decideTemporary(ConfigurationView& view, bool fromEnvironment) {
  if (fromEnvironment) {
    view.temporary = platform::getEnv("TRXTMPDIR").value_or("");
    view.temporaryOrigin = "from environment variable TRXTMPDIR";
    return;
  }
  std::string file;
  const std::optional<std::string> number = zoneNumberFile(file);
  if (!number) {
    view.temporaryOrigin = "none: TRXZONE is not defined";
    return;
  }
  char buffer[524];
  const std::string pattern = "$TRXTMP/" + (number->empty() ? std::string("<next zone number>") : *number);
  const int code = expandName(pattern.c_str(), buffer, sizeof buffer);
  if (code != EXPAND_OK) {
    view.temporaryOrigin = code == EXPAND_UNDEFINED ? "none: TRXTMP is not defined" : "none: $TRXTMP cannot be expanded";
    return;
  }
  view.temporary = buffer;
  if (number->empty()) {
    view.temporaryOrigin = "the zone has no number yet ('" + file +
                           "' missing or empty): its first run takes the next number of the suite-wide counter";
  } else {
    view.temporaryOrigin = "from work zone number " + *number + " in '" + file + "'" +
                           (isDirectory(view.temporary) ? "" : ", not created yet");
  }
}

ConfigurationEntry entryOf(MessageTable* table, int section, const std::string& sectionName, const std::string& key,
                           const ConfigurationView& view, bool standIn) {
  ConfigurationEntry entry;
  entry.key = key;
  const std::optional<ConfigurationValue> stored = lookupWithOrigin(table, section, key);
  if (stored) {
    entry.stored = std::string(stripConfigurationBlanks(stored->value));
    entry.origin = stored->origin;
  }
  entry.value = entry.stored;
  // What a reference to the key finds: the environment before the table.
  std::optional<FoundValue> found;
  if (sectionName == "var") {
    if (key == "TMP") {
      found = FoundValue{view.temporary, view.temporaryOrigin};
    } else if (!(standIn && key == "TRXTMPDIR")) {
      found = findVariable(key);
    }
  } else if (sectionName == "path") {
    found = findPathList(key);
  }
  if (found) {
    entry.value = found->value;
    if (found->origin != entry.origin) {
      entry.overrides = entry.origin;
      entry.origin = found->origin;
    }
  }
  entry.expanded = expanded(entry.value);
  return entry;
}

// An entry no lookup reaches: its own stored text and origin.
ConfigurationEntry shadowedEntry(const MessageTable* table, const char* text, const std::string& key,
                                 const std::string& shadowedBy) {
  ConfigurationEntry entry;
  entry.key = key;
  const std::string_view value = entryValue(text);
  entry.stored = entry.value = std::string(stripConfigurationBlanks(value));
  // The value lies inside the stored record, which leads back to its origin.
  originText(entry.origin, table, value.data());
  entry.shadowedBy = shadowedBy;
  return entry;
}

std::string installationOrigin() {
  if (platform::getEnv("TRXHOME")) return "from environment TRXHOME";
  if (platform::getEnv("TRXHOME_LS")) return "from environment TRXHOME_LS";
  return "from the executable's location";
}

}  // namespace

ConfigurationView collectConfiguration() {
  ConfigurationView view;
  const ChannelScope channels(view.failure);
  const bool temporaryFromEnvironment = platform::getEnv("TRXTMPDIR").has_value();
  const TemporaryStandIn standIn;
  view.installationOrigin = installationOrigin();
  view.installation = installationDirectory(false).value_or("");
  if (view.installation.empty()) view.installationOrigin = "none: TRXHOME is not defined";

  installConfigurationLoader();
  loadEnvironment();
  view.files = configurationFilesRead();
  decideTemporary(view, temporaryFromEnvironment);
  if (!view.temporary.empty()) standIn.answer(view.temporary);

  MessageTable* table = environmentTable();
  for (int s = 0; s < sectionCount(table); ++s) {
    const char* name = sectionName(table, s);
    ConfigurationSection section{name != nullptr ? name : "", {}};
    // A later file overloads only an entry of exactly the same key; lookups
    // ignore letter case and find the first entry. A repeat of a spelling
    // (kept from the first file) is never found and is left out.
    std::set<std::string> spellings;
    std::map<std::string, std::string> firstOfFolded;
    for (int i = 0; i < entryCount(table, s); ++i) {
      const char* text = entryText(table, s, i);
      if (text == nullptr) continue;
      const std::optional<std::string_view> key = entryKey(text);
      if (!key || !spellings.insert(std::string(*key)).second) continue;
      const auto [first, isFirst] = firstOfFolded.emplace(foldedText(*key), std::string(*key));
      if (isFirst) {
        section.entries.push_back(entryOf(table, s, section.name, std::string(*key), view, standIn.standsIn()));
      } else {
        section.entries.push_back(shadowedEntry(table, text, std::string(*key), first->second));
      }
    }
    view.sections.push_back(std::move(section));
  }
  return view;
}

void printConfiguration(const ConfigurationView& view, bool json, std::FILE* out) {
  if (json) {
    JsonStream j(out);
    j.beginObject();
    j.value("installation", {{"directory", view.installation}, {"origin", view.installationOrigin}});
    j.value("temporary", {{"directory", view.temporary}, {"origin", view.temporaryOrigin}});
    j.value("files", view.files);
    j.beginArray("sections");
    for (const ConfigurationSection& section : view.sections) {
      j.beginObject();
      j.value("name", section.name);
      j.beginArray("entries");
      for (const ConfigurationEntry& e : section.entries) {
        nlohmann::json entry{{"key", e.key}, {"value", e.value}, {"stored", e.stored}, {"origin", e.origin}};
        if (!e.expanded.empty()) entry["expanded"] = e.expanded;
        if (!e.overrides.empty()) entry["overrides"] = e.overrides;
        if (!e.shadowedBy.empty()) entry["shadowed_by"] = e.shadowedBy;
        j.element(entry);
      }
      j.end();
      j.end();
    }
    j.end();
    if (!view.failure.empty()) j.value("failure", view.failure);
    j.end();
    return;
  }
  std::fprintf(out, "installation directory: %s (%s)\n", view.installation.c_str(), view.installationOrigin.c_str());
  std::fprintf(out, "temporary directory: %s (%s)\n", view.temporary.c_str(), view.temporaryOrigin.c_str());
  std::fprintf(out, "files read, each overloading the ones before:\n");
  for (std::size_t i = 0; i < view.files.size(); ++i) std::fprintf(out, "  %zu  %s\n", i + 1, view.files[i].c_str());
  // One line per key as `git config --list --show-origin` has it: the
  // origin, a tab, section.key=value.
  for (const ConfigurationSection& section : view.sections) {
    for (const ConfigurationEntry& e : section.entries) {
      std::fprintf(out, "%s\t%s.%s=%s\n", e.origin.c_str(), section.name.c_str(), e.key.c_str(), e.value.c_str());
      if (!e.overrides.empty()) {
        std::fprintf(out, "\t  overrides %s (%s)\n", e.stored.c_str(), e.overrides.c_str());
      }
      if (!e.shadowedBy.empty()) {
        std::fprintf(out, "\t  never found: lookups ignore letter case and find %s.%s first\n", section.name.c_str(),
                     e.shadowedBy.c_str());
      } else if (!e.expanded.empty()) {
        std::fprintf(out, "\t  expands to %s\n", e.expanded.c_str());
      }
    }
  }
}

int showConfiguration(bool json) {
  const ConfigurationView view = collectConfiguration();
  printConfiguration(view, json, stdout);
  std::fflush(stdout);
  if (view.failure.empty()) return kExitClean;
  std::fprintf(stderr, "pocket-inspect: the configuration stops loading: %s\n", view.failure.c_str());
  return kExitUnreadable;
}

}  // namespace pc::inspect
