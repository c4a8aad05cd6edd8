// The refused exclusive creation as Windows documents its errors (Wine
// answers some of these cases with other codes, so they are fed in here).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win32_create_new.h"
#include "support/test_support.h"

namespace pc::platform {
namespace {

TEST(CreateNewWin32, RefusalsAreTakenNamesOrFailures) {
  const DWORD none = INVALID_FILE_ATTRIBUTES;
  struct Case {
    DWORD error, attributes, attributesError;
    ExclusiveCreation expected;
  };
  const Case cases[] = {
      {ERROR_FILE_EXISTS, FILE_ATTRIBUTE_NORMAL, 0, ExclusiveCreation::Exists},
      {ERROR_ALREADY_EXISTS, FILE_ATTRIBUTE_ARCHIVE, 0, ExclusiveCreation::Exists},
      // A directory squatting on the name: taken, as on POSIX systems.
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_DIRECTORY, 0, ExclusiveCreation::Exists},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY, 0, ExclusiveCreation::Exists},
      // A file whose deletion is pending: still taken for a moment.
      {ERROR_ACCESS_DENIED, none, ERROR_ACCESS_DENIED, ExclusiveCreation::Exists},
      // Nothing there and no right to create: a failure, never a wait.
      {ERROR_ACCESS_DENIED, none, ERROR_FILE_NOT_FOUND, ExclusiveCreation::Failed},
      {ERROR_PATH_NOT_FOUND, none, ERROR_PATH_NOT_FOUND, ExclusiveCreation::Failed},
      {ERROR_INVALID_NAME, none, ERROR_INVALID_NAME, ExclusiveCreation::Failed},
      {ERROR_SHARING_VIOLATION, FILE_ATTRIBUTE_NORMAL, 0, ExclusiveCreation::Failed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::refusedCreation(c.error, c.attributes, c.attributesError), c.expected)
        << c.error << " " << c.attributes << " " << c.attributesError;
  }
}

// Through the system: whatever code this system gives for a directory, the
// name is reported as taken and the directory stays.
TEST(CreateNewWin32, DirectoryInTheWayIsATakenName) {
  test::TempDir dir;
  const std::string name = dir.file("zone.lck");
  std::filesystem::create_directory(name);
  EXPECT_EQ(createExclusiveFile(name, "1"), ExclusiveCreation::Exists);
  EXPECT_TRUE(std::filesystem::is_directory(name));
  EXPECT_EQ(createExclusiveFile(dir.file("no\\such\\zone.lck"), "1"), ExclusiveCreation::Failed);
  EXPECT_EQ(createExclusiveFile(dir.file("new.lck"), "12"), ExclusiveCreation::Created);
  EXPECT_EQ(test::readFile(dir.file("new.lck")), "12");
  EXPECT_EQ(createExclusiveFile(dir.file("new.lck"), "13"), ExclusiveCreation::Exists);
}

}  // namespace
}  // namespace pc::platform
