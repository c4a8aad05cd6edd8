// Reference expansion: substitution codes, lookup order, the entry points and
// their buffers, the expanded name as one value, the debugging aids, the
// separators and the installation directory.
#include "env_fixture.h"

namespace pc::test {
namespace {

TEST_F(EnvTest, SubstitutionCodesAndResults) {
  set({{"PCT_A", "x"}, {"PCT_LPATH", "/l1;/l2"}, {"PCT_B", "C:/b"}, {"PCT_EQ", "=yes"}});
  // A chain of 64 values below PCT_C0 (one too many), and values that double
  // at every level below PCT_D0 (too many references, or bytes with text).
  const auto n = [](const char* prefix, int i) { return prefix + std::to_string(i); };
  for (int i = 0; i < 64; ++i) set(n("PCT_C", i), n("$PCT_C", i + 1));
  set("PCT_C64", "end");
  for (int i = 0; i < 40; ++i) set(n("PCT_D", i), n("$PCT_D", i + 1) + n("$PCT_D", i + 1));
  std::string opened;
  for (int i = 0; i < 10000; ++i) opened += "$(";
  const std::string bytes = std::string(1 << 20, 'n') + std::string("\xff\xfe\x01\t\x7f\0z", 7);
  const struct { Text trxnull; std::string text; int code; std::string result; } cases[] = {
      {{}, "a$$b??c$$|$PCT_A/$(PCT_A)${PCT_A}.$PCT_A.b|?PCT_L|?(PCT_L)", EXPAND_OK, "a$b?c$|x/xx.x.b|/l1;/l2|/l1;/l2"},
      {{}, "$PCT_C1", EXPAND_OK, "end"},  // the text and 63 nested values
      {{}, bytes, EXPAND_OK, bytes},      // passed through as bytes
      {{}, "$PCT_UNSET/x", EXPAND_UNDEFINED, "/x"},
      {{}, "$(PCT_EQ=)", EXPAND_UNDEFINED, ""},  // must not find PCT_EQ
      {{}, opened + std::string(10000, ')'), EXPAND_UNDEFINED, std::string(9999, ')')},
      {"<$>", "$PCT_UNSET/x?PCT_NOLIST", EXPAND_UNDEFINED, "<PCT_UNSET>/x<PCT_NOLIST>"},
      {"none", "$/x", EXPAND_UNDEFINED, "none/x"},  // the empty name
      // A replacement that expands cleanly still reports the missing name.
      {"$$(PCT_B)", "$PCT_UNSET/x", EXPAND_UNDEFINED, "PCT_UNSETC:/b/x"},
      // Hard errors empty the result, even after a -43.
      {{}, "$PCT_UNSET?{x", EXPAND_SYNTAX, ""},
      {{}, "$PCT_C0", EXPAND_TOO_DEEP, ""},
      {{}, "$PCT_D0", EXPAND_TOO_DEEP, ""},
      {std::string(4096, 'b'), "$PCT_D0", EXPAND_BUFFER_TOO_SMALL, ""},
      {"$$", "$PCT_UNSET", EXPAND_TOO_DEEP, ""},  // an undefined-value text that is itself undefined
  };
  for (const auto& c : cases) {
    set("TRXNULL", c.trxnull);
    std::string result = "stale";
    EXPECT_EQ(substituteReferences(c.text, result), c.code) << c.text.substr(0, 60);
    EXPECT_TRUE(result == c.result) << c.text.substr(0, 60) << " gave " << result.substr(0, 60);
  }
}

TEST_F(EnvTest, LookupOrderAndTraceLines) {
  std::string result;
  set({{"PCT_A", "env"}, {"PCT_MPATH", "/e"}, {"TRXTMPDIR", "/w/tmp/"}});
  rec.table = {{"var/PCT_A", {"table", "set by program"}}, {"var/TMP", {"never", "set by program"}},
               {"var/PCT_T", {"v \t\x01", "from '/i/config/environ.cfg' line 3"}},
               {"path/PCT_L", {"/p ", "set by program"}}, {"path/PCT_M", {"/never", "set by program"}}};
  EXPECT_EQ(substituteReferences("$PCT_A|$PCT_T|$TMP|?PCT_L|?PCT_M|$PCT_U|?PCT_U", result), EXPAND_UNDEFINED);
  EXPECT_EQ(result, "env|v|/w/tmp/|/p|/e||");
  EXPECT_EQ(rec.traces,
            (Lines{"PCT_A = 'env' from environment", "PCT_T = 'v' from '/i/config/environ.cfg' line 3",
                   "TMP = '/w/tmp/' from environment variable TRXTMPDIR", "PCT_L = '/p' set by program",
                   "PCT_M = '/e' from environment 'PCT_MPATH'", "PCT_U = <undefined variable>",
                   "PCT_U = <undefined path>"}));
}

// The expanded name as one value: the expansion on an accepted code, the name
// as given (cut to the buffer) on any other, and the same warnings as an
// expansion into a buffer of that size.
TEST_F(EnvTest, ExpandedNameCodesAndNames) {
  set({{"PCT_DIR", "a//b\\c"}, {"TRXNULL", "<$>"}, {"PCT_LONG", "abcdefghijkl"}, {"PCT_SELF", "a$PCT_SELF"}});
  // A 600-character name in the default 512-byte buffer: the first 511 are
  // expanded, as a bounded copy into the buffer would leave them.
  const std::string longName(600, 'n');
  const struct { std::string pattern; std::size_t size; int code; std::string name; } cases[] = {
      {"$PCT_DIR/errvide.tmp", kExpandedNameSize, EXPAND_OK, nativePath("a/b/c/errvide.tmp")},
      {"$PCT_UNSET/x", kExpandedNameSize, EXPAND_UNDEFINED, nativePath("<PCT_UNSET>/x")},
      {longName, kExpandedNameSize, EXPAND_OK, std::string(kExpandedNameSize - 1, 'n')},
      // Failures keep the name as given, cut to the buffer.
      {"$PCT_SELF/x", kExpandedNameSize, EXPAND_TOO_DEEP, "$PCT_SELF/x"},
      {"$PCT_LONG", 10, EXPAND_BUFFER_TOO_SMALL, "$PCT_LONG"},  // the expansion outgrows the buffer, the name fits
      {"x", 0, EXPAND_BUFFER_TOO_SMALL, ""},
  };
  for (const auto& c : cases) {
    const ExpandedName expanded = expandedName(c.pattern, c.size);
    EXPECT_EQ(expanded.code, c.code) << c.pattern.substr(0, 20);
    EXPECT_EQ(expanded.name, c.name) << c.pattern.substr(0, 20);
  }
  EXPECT_EQ(rec.warnings.size(), 3u);  // one for each failure, in expandName's words
}

// The expander's debugging aids: the minimum buffer size log, watched names
// and the trap for undersized buffers.
TEST_F(EnvDeathTest, ExpanderDebuggingAids) {
  TempDir dir;
  set({{"TEMP", dir.path()}, {"TRX_EXPAND_MIN_BUFFER_SIZE", " 600abc"}});  // the minimum is read like atoi
  char buffer[601];
  std::vector<char> field(600);
  EXPECT_EQ(expandName("abc", buffer, 601), EXPAND_OK);  // 600 + 1 fits
  EXPECT_EQ(expandPath("abc", field), EXPAND_OK);        // 600 fits a field
  EXPECT_EQ(expandName(nullptr, buffer, 600), EXPAND_INVALID_ARGUMENT);
  field.resize(599);
  EXPECT_EQ(expandFileName("?X/y", field), EXPAND_UNDEFINED);
  EXPECT_EQ(expandText("not watched", field), EXPAND_OK);
  set("TRX_EXPAND_MIN_BUFFER_SIZE", "99999999999");  // clamped
  env_testing::resetExpanderSettings();
  EXPECT_EQ(expandPath("abc", field), EXPAND_OK);
  const std::string exe = std::regex_replace(platformConventions().executableSuffix, std::regex("\\."), "\\.");
  const std::string stamp = R"(\[\d{4}-\d\d-\d\d@\d\d:\d\d:\d\d\] MinBufferSize=)";
  const std::string log = fromDisk(readFile(dir.file("tarnex_expand_log.txt")));
  EXPECT_TRUE(std::regex_match(log,
                               std::regex(stamp + "601 > 600 \\(C\\) test_env" + exe + " expanding '<nullptr>'\n" + stamp +
                                          "600 > 599 \\(F\\) test_env" + exe + " expanding '\\?X/y'\n" + stamp +
                                          "2147483647 > 599 \\(F\\) test_env" + exe + " expanding 'abc'\n")))
      << log;
  // Traps: a negative minimum, a watched name, and the option for undersized buffers.
  set("TRX_EXPAND_MIN_BUFFER_SIZE", "-600");
  env_testing::resetExpanderSettings();
  EXPECT_EXIT(expandName("abc", buffer, 16), endedByBreakpointTrap(), "");
  set({{"TRX_EXPAND_MIN_BUFFER_SIZE", "600"}, {"TRX_EXPAND_WATCH", "x.bin| ;contour"}});
  EXPECT_EXIT(expandName("$TMP/contour.bin", buffer, 16), endedByBreakpointTrap(), "");
  EXPECT_EQ(expandName("other", buffer, 16), EXPAND_OK);
  set("TRX_BUFFER_TOO_SMALL_OPTION", "crash");
  EXPECT_EXIT(expandName("too long", buffer, 4), endedByBreakpointTrap(), "");
  set("TRX_BUFFER_TOO_SMALL_OPTION", "Crash");  // the exact word only
  EXPECT_EQ(expandName("too long", buffer, 4), EXPAND_BUFFER_TOO_SMALL);
  EXPECT_EQ(rec.warnings, (Lines{"_Expand(<nullptr>) = error -44 - invalid argument",
                                  "_Expand(\"too long\") = error -32 - buffer size 4 too small"}));
}

// The other platform's separator; the native one is every expansion's.
TEST(Separators, RewrittenForWindows) {
  std::string text = "\\\\server\\share//f";
  normaliseSeparators(text, '\\');
  EXPECT_EQ(text, "\\server\\share\\f");
}

TEST_F(EnvTest, EntryPointsCodesAndBuffers) {
  TempDir dir;
  for (const char* sub : {"a", "b", "b/sub"}) ASSERT_TRUE(std::filesystem::create_directory(dir.file(sub)));
  writeFile(dir.file("b/environ.cfg"), "");
  // Blank pieces of a list are no directory (not the current one); PCT_EMPTY
  // holds no directory at all: the file part is taken alone.
  set({{"CFGPATH", " ;" + dir.file("a") + "; " + dir.file("b") + "/ ,"}, {"PCT_EMPTYPATH", " ; ,"}});
  set({{"PCT_S", "a//b\\c"}, {"TRXNULL", "<$>"}});
  using Entry = int (*)(std::string_view, std::span<char>);
  const Entry name = [](std::string_view s, std::span<char> d) {
    return expandName(std::string(s).c_str(), d.data(), d.size());
  };
  const auto pad = [](std::string s, std::size_t n) { return s.append(n - s.size(), ' '); };
  const std::string big(1 << 20, 'n');
  // Each case starts from a buffer of '#': failures must leave it so.
  const struct { Entry entry; std::string source; std::size_t size; int code; std::string buffer; } cases[] = {
      {name, "abcdefghij", 10, EXPAND_BUFFER_TOO_SMALL, "##########"},  // room for the NUL is needed
      {name, "abcdefghij", 11, EXPAND_OK, "abcdefghij"},
      // Fixed fields: no terminator, blank-padded, trailing blanks of the source ignored.
      {expandPath, "abcdefghij  ", 10, EXPAND_OK, "abcdefghij"},
      {expandPath, "$PCT_S", 10, EXPAND_OK, "a/b/c     "},
      {expandText, "$PCT_S", 10, EXPAND_OK, "a//b\\c    "},
      {expandPath, "abcdefghij", 9, EXPAND_BUFFER_TOO_SMALL, "#########"},
      {expandText, "$(x", 9, EXPAND_SYNTAX, "#########"},
      // The search form; an undefined reference leaves the field blank.
      {expandFileName, "?CFG/environ.cfg", 200, EXPAND_OK, pad(dir.file("b/environ.cfg"), 200)},
      {expandFileName, "?CFG/none.cfg", 200, EXPAND_NOT_FOUND, pad(dir.file("a/none.cfg"), 200)},  // new files go here
      {expandFileName, "?CFG\\sub", 200, EXPAND_OK, pad(dir.file("b/sub"), 200)},  // a directory counts
      {expandFileName, dir.file("b/none"), 200, EXPAND_NOT_FOUND, pad(dir.file("b/none"), 200)},
      {expandFileName, "   ", 20, EXPAND_NOT_FOUND, pad("", 20)},
      {expandFileName, "?PCT_EMPTY/f//g", 20, EXPAND_NOT_FOUND, pad("f/g", 20)},
      {expandFileName, "?PCT_NOLIST/x", 20, EXPAND_UNDEFINED, pad("", 20)},
      {expandFileName, "?CFG", 20, EXPAND_INVALID_ARGUMENT, std::string(20, '#')},
      {expandFileName, big, 20, EXPAND_BUFFER_TOO_SMALL, std::string(20, '#')},
  };
  for (const auto& c : cases) {
    std::vector<char> buffer(c.size, '#');
    EXPECT_EQ(c.entry(c.source, buffer), c.code) << c.source.substr(0, 60);
    // Every entry point but expandText writes the platform's separator.
    const std::string expected = c.entry == static_cast<Entry>(expandText) ? c.buffer : nativePath(c.buffer);
    EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), c.size)), expected) << c.source.substr(0, 60);
  }
  set("PCT_SELF", "a$PCT_SELF");
  char buffer[16] = "$PCT_SELF";
  EXPECT_EQ(expandName(buffer, buffer, sizeof buffer), EXPAND_TOO_DEEP);
  EXPECT_STREQ(buffer, "$PCT_SELF");
  EXPECT_EQ(expandName("n", nullptr, 4), EXPAND_INVALID_ARGUMENT);
  EXPECT_EQ(rec.warnings,
            (Lines{"_Expand(\"abcdefghij\") = error -32 - buffer size 10 too small",
                   "_Expand(\"abcdefghij\") = error -32 - buffer size 9 too small",
                   "_Expand(\"$(x\") = error -31 - syntax error", "_Expand(\"?CFG\") = error -44 - invalid argument",
                   "_Expand(\"" + big + "\") = error -32 - buffer size 20 too small",
                   "_Expand(\"$PCT_SELF\") = error -45 - references nested too deeply",
                   "_Expand(\"n\") = error -44 - invalid argument"}));
}

TEST_F(EnvTest, InstallationDirectory) {
  EXPECT_EQ(installationFromExecutable("/opt/t/exe/linux/pocket-classifier", "linux"), Text("/opt/t"));
  EXPECT_EQ(installationFromExecutable("C:\\T\\EXE\\Msw\\tool.exe", "msw"), Text("C:/T"));
  EXPECT_EQ(installationFromExecutable("/opt/t/bin/linux/p", "linux"), std::nullopt);
  EXPECT_EQ(installationFromExecutable("linux/p", "linux"), std::nullopt);
  EXPECT_EQ(installationDirectory(true), std::nullopt);  // the test is not installed in that layout
  set("TRXHOME_LS", "/ls/home");
  EXPECT_EQ(installationDirectory(false), Text("/ls/home"));
  EXPECT_EQ(platform::getEnv("TRXHOME"), std::nullopt);
  EXPECT_EQ(installationDirectory(true), Text("/ls/home"));
  EXPECT_EQ(platform::getEnv("TRXHOME"), Text("/ls/home"));
  set("TRXHOME", "/h");
  EXPECT_EQ(installationDirectory(true), Text("/h"));
}

}  // namespace
}  // namespace pc::test
