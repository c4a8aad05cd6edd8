// The config subcommand: the configuration as the classifier sees it, every
// variable and path list with its value and where that value came from.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pc::inspect {

struct ConfigurationEntry {
  std::string key;       // as the first entry of the key spells it
  std::string stored;    // the value in the table, '+' references resolved
  std::string value;     // the value a lookup gives (the environment first)
  std::string expanded;  // `value` with its references expanded; empty when it holds none
  std::string origin;    // "from '<file>' line <n>", "set by program", "from environment", ...
  std::string overrides; // the table's origin when the environment wins over it, else empty
  // A key spelt as an earlier one but for letter case: the files keep both
  // entries and every lookup finds the earlier, named here. Empty otherwise.
  std::string shadowedBy;
};

struct ConfigurationSection {
  std::string name;
  std::vector<ConfigurationEntry> entries;  // in table order, each spelling of a key once
};

struct ConfigurationView {
  std::string installation, installationOrigin;
  std::string temporary, temporaryOrigin;
  std::vector<std::string> files;  // read in this order, the later overloading the earlier
  std::vector<ConfigurationSection> sections;
  std::string failure;  // the loader's fatal message when the loading stopped
};

// Loads the configuration through the classifier's own loader, in this
// process, without numbering or creating a work zone.
ConfigurationView collectConfiguration();

void printConfiguration(const ConfigurationView& view, bool json, std::FILE* out);

// Exit code: kExitClean, or kExitUnreadable when the loading failed.
int showConfiguration(bool json);

}  // namespace pc::inspect
