/*
 * Checks the platform layer against the running system: the executable's own path, directory
 * creation, path kinds, file removal, directory listing, which files may be rewritten in place,
 * and turning a second count into local calendar fields. Each file test works inside its own
 * temporary directory, and the time test pins the time zone through a scoped environment variable
 * first.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

#include "support/platform_conventions.h"
#include "support/system_fixtures.h"
#include "support/test_support.h"

namespace pc::platform {
namespace {

using namespace pc::test;

TEST(Platform, ExecutableEnvironmentAndFiles) {
  const std::string exe = executablePath().value_or("");
  // The text after the last separator must be the test binary's name with the platform suffix; an
  // absent path gives an empty string, where rfind yields npos and npos + 1 wraps to 0.
  EXPECT_EQ(exe.substr(exe.rfind(platformConventions().separator) + 1),
            "test_platform" + platformConventions().executableSuffix);
  TempDir dir;
  writeFile(dir.file("f"), "x");
  EXPECT_EQ(createDirectory(dir.file("sub")), DirectoryCreation::created);
  EXPECT_EQ(createDirectory(dir.file("sub")), DirectoryCreation::alreadyExists);
  // One look tells a file (of any kind but a directory) from a directory.
  const std::pair<std::string, PathKind> kinds[] = {{dir.file("f"), PathKind::Other},
                                                    {dir.file("sub"), PathKind::Directory},
                                                    {dir.file("missing"), PathKind::Missing},
                                                    {dir.file("f/x"), PathKind::Missing}};
  for (const auto& [name, kind] : kinds) EXPECT_EQ(pathKind(name), kind) << name;
  // makeDirectory returns 1 for a directory already there, where createDirectory reports
  // alreadyExists instead.
  EXPECT_EQ(makeDirectory(dir.file("sub")), 1);  // an existing directory is benign
  // The parent "no" is missing and is not made on the way.
  EXPECT_EQ(createDirectory(dir.file("no/parent")), DirectoryCreation::failed);
  EXPECT_TRUE(removeFile(dir.file("f")));
  EXPECT_FALSE(removeFile(dir.file("f")));
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{"sub"});
}

// Only a file that a delete and a fresh create would give back unchanged
// but for its bytes may be written over in place.
TEST(Platform, FilesReplaceableInPlace) {
  TempDir dir;
  // The directory itself is refused.
  EXPECT_FALSE(replaceableInPlace(dir.path()));
  // Without file links only the refusal of a plain file can be checked, so the test stops there.
  if (const char* why = unsupported(SystemService::fileLinks)) {
    writeFile(dir.file("f"), "x");
    EXPECT_FALSE(replaceableInPlace(dir.file("f"))) << why;
    return;
  }
  const int fresh = newFilePermissionBits();
  const auto made = [&](const std::string& name, int bits) {
    writeFile(dir.file(name), "x");
    EXPECT_TRUE(setPermissionBits(dir.file(name), bits));
    return dir.file(name);
  };
  EXPECT_TRUE(replaceableInPlace(made("plain", fresh)));
  // Flipping 0040 leaves bits a fresh create would not give back.
  EXPECT_FALSE(replaceableInPlace(made("other-bits", fresh ^ 0040)));
  EXPECT_FALSE(replaceableInPlace(made("not-writable", fresh & ~0200)));
  const std::string linked = made("linked", fresh);
  ASSERT_TRUE(makeHardLink(linked, dir.file("second-name")));
  // A second hard name would be split off by a delete and recreate, so the file is refused.
  EXPECT_FALSE(replaceableInPlace(linked));
  ASSERT_TRUE(makeSymbolicLink(made("target", fresh), dir.file("symlink")));
  // The link is refused although its target alone would pass.
  EXPECT_FALSE(replaceableInPlace(dir.file("symlink")));
}

TEST(Platform, LocalTimeOfAKnownSecond) {
  // UTC0 makes local time equal UTC; tzset makes the C library read TZ again before the
  // conversion.
  ScopedEnv tz("TZ", "UTC0");
  ::tzset();
  // 3723 seconds is 1 * 3600 + 2 * 60 + 3, so the fields must read 01:02:03.
  const LocalTime t = localTime(951782400 + 3723).value_or(LocalTime{});  // 2000-02-29 01:02:03 UTC
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2000, 2, 29, 1, 2, 3}));
}

}  // namespace
}  // namespace pc::platform
