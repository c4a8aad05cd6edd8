// The environment layer's test fixtures: every variable the layer reads is
// cleared for each case, the channels and the configuration table are
// recorded stand-ins, and the process-wide state is forgotten around each
// case; ConfigurationTest puts the real loader behind the lookups.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <forward_list>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "env/configuration_loader.h"
#include "env/configuration_lookup.h"
#include "env/diagnostic_channels.h"
#include "env/env_testing.h"
#include "env/path_expander.h"
#include "env/reference_scanner.h"
#include "env/separators.h"
#include "env/variable_lookup.h"
#include "env/work_zone.h"
#include "platform/platform.h"
#include "support/platform_conventions.h"
#include "support/system_fixtures.h"
#include "support/test_support.h"

namespace pc::test {

using Lines = std::vector<std::string>;
using Text = std::optional<std::string>;

// What the layer sent on its channels, and the configuration table it sees.
struct Recorded {
  Lines warnings, fatals, traces;
  std::map<std::string, ConfigurationValue> table;  // "section/KEY"
};
// One record per process: the handlers are plain functions.
inline Recorded rec;

class EnvTest : public ::testing::Test {
 protected:
  EnvTest() {
    for (const char* name : {"TRXTMPDIR", "TRXTMP", "TRXZONE", "TRXCONF", "TRXHOME", "TRXHOME_LS", "TRXNULL",
                             "TRX_TRXFILES_VERBOSE", "TRX_EXPAND_MIN_BUFFER_SIZE", "TRX_EXPAND_WATCH",
                             "TRX_EXPAND_LOGFILE_NAME", "TEMP", "TRX_BUFFER_TOO_SMALL_OPTION", "ENVPATH", "PCT_A",
                             "PCT_B"}) {
      set(name, std::nullopt);
    }
    rec = {};
    setWarningHandler([](const char* m) { rec.warnings.emplace_back(m); });
    setFatalHandler([](const char* m) { rec.fatals.emplace_back(m); });
    setTraceHandler([](const char* m) { rec.traces.emplace_back(m); });
    setConfigurationLookup([](std::string_view section, std::string_view key) -> std::optional<ConfigurationValue> {
      const auto it = rec.table.find(std::string(section) + "/" + std::string(key));
      return it == rec.table.end() ? std::nullopt : std::optional(it->second);
    });
    env_testing::resetProcessState();
  }
  ~EnvTest() override {
    env_testing::resetProcessState();
    setWarningHandler(nullptr);  // back to the defaults
    setFatalHandler(nullptr);
    setTraceHandler(nullptr);
    setConfigurationLookup(nullptr);
  }
  // The latest setting is undone first, so that the first one restores the
  // value the process had.
  void set(const std::string& name, const Text& value) { env_.emplace_front(name, value); }
  void set(std::initializer_list<std::pair<std::string, std::string>> values) {
    for (const auto& [name, value] : values) set(name, value);
  }

 private:
  std::forward_list<ScopedEnv> env_;
};
using EnvDeathTest = EnvTest;

// The loader's table is forgotten around each case too.
class ConfigurationTest : public EnvTest {
 protected:
  ConfigurationTest() {
    installConfigurationLoader();
    env_testing::resetConfigurationLoader();
  }
  ~ConfigurationTest() override { env_testing::resetConfigurationLoader(); }
};

}  // namespace pc::test
