#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_faults.h"
#include "support/platform_conventions.h"
#include "support/system_fixtures.h"
#include "support/test_support.h"

namespace pc::platform {
namespace {

using namespace pc::test;

FileMode mode(const char* text) { return fileModeOf(text).value_or(FileMode{}); }

std::string readAll(File& f) {
  std::string text;
  for (int c = f.readByte(); c >= 0; c = f.readByte()) text += static_cast<char>(c);
  return text;
}

TEST(File, ModeStringsAndTheirRefusals) {
  const FileMode a = mode("a+b");
  EXPECT_EQ(a.access, FileAccess::AppendUpdate);
  EXPECT_EQ(a.translation, Translation::Binary);
  const FileMode w = mode("w");
  EXPECT_EQ(w.access, FileAccess::Write);
  EXPECT_EQ(w.translation, Translation::Text);
  for (const char* bad : {"", "x", "rr", "r++"}) EXPECT_FALSE(fileModeOf(bad)) << bad;
}

TEST(File, WritesSeeksReadsAndCutsExactBytes) {
  TempDir dir;
  File f;
  ASSERT_TRUE(f.open(dir.file("data"), mode("w+b")));
  EXPECT_TRUE(f.write("abcdef", 6));
  EXPECT_EQ(f.size(), 6);
  ASSERT_TRUE(f.seek(2));
  char two[2] = {};
  EXPECT_EQ(f.read(two, 2), 2u);
  EXPECT_EQ(std::string(two, 2), "cd");
  // A write straight after a read lands where the read stopped.
  EXPECT_TRUE(f.write("XY", 2));
  EXPECT_TRUE(f.truncate(5));
  EXPECT_TRUE(f.seekEnd());
  EXPECT_TRUE(f.write("!", 1));
  EXPECT_FALSE(f.failed());
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.close());  // nothing left to close
  EXPECT_EQ(readFile(dir.file("data")), "abcdX!");
}

// Files opened to be emptied are written over in place and cut at the end;
// whatever a writer does, the file must end as an emptied file would.
TEST(File, WritingOverAnOldFileLeavesOnlyTheNewBytes) {
  const std::string old(5000, 'o');
  struct Case {
    const char* what;
    void (*act)(File&);
    std::string expected;
  };
  const Case cases[] = {
      {"shorter, header patched",
       [](File& f) {
         f.write("abcdef", 6);
         EXPECT_EQ(f.size(), 6);  // the new length, not the old one
         f.seek(0);
         f.write("X", 1);
       },
       "Xbcdef"},
      {"a gap past the written end reads as zeros",
       [](File& f) {
         f.write("ab", 2);
         f.seek(5);
         f.write("Z", 1);
       },
       std::string("ab\0\0\0Z", 6)},
      {"read back to the written end only, as a line and byte by byte",
       [](File& f) {
         f.write("abc", 3);
         f.seek(0);
         char line[8];
         bool lineFeed = true;
         EXPECT_EQ(std::string(line, f.readLine(line, sizeof line, lineFeed)), "abc");
         EXPECT_FALSE(lineFeed);
         f.seek(0);
         EXPECT_EQ(readAll(f), "abc");
         f.write("d", 1);
       },
       "abcd"},
      {"the end seeks to the written end",
       [](File& f) {
         f.write("ab", 2);
         f.seekEnd();
         f.write("c", 1);
       },
       "abc"},
      {"longer than the old file", [](File& f) { f.write(std::string(6000, 'n').data(), 6000); }, std::string(6000, 'n')},
      {"a failed write ends the file where writing stopped",
       [](File& f) {
         ScopedFileFaults faults({{FileOperation::Write, "", 1, -1}});
         EXPECT_TRUE(f.write("ab", 2));
         EXPECT_FALSE(f.write("cd", 2));
       },
       "ab"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.file("out"), old);
    FileMode m = mode("w+b");
    m.buffered = false;
    File f;
    ASSERT_TRUE(f.open(dir.file("out"), m)) << c.what;
    c.act(f);
    File moved(std::move(f));  // the cut goes with the file
    EXPECT_TRUE(moved.close()) << c.what;
    EXPECT_EQ(readFile(dir.file("out")), c.expected) << c.what;
  }
}

TEST(FileDeathTest, ARunEndingWithoutClosingStillCutsItsOutputs) {
  // A name both processes share: where the death test's child is a fresh
  // process, its temporary directories are its own.
  const std::string out = (std::filesystem::temp_directory_path() / "pc_file_cut_at_exit.bin").string();
  writeFile(out, std::string(5000, 'o'));
  EXPECT_EXIT(
      {
        FileMode m = mode("wb");
        m.buffered = false;
        File f;
        if (f.open(out, m) && f.write("new", 3)) {
          File kept(std::move(f));
          std::exit(0);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile(out), "new");
  std::filesystem::remove(out);
}

TEST(File, TextFilesHoldThePlatformLineEnds) {
  TempDir dir;
  File f;
  ASSERT_TRUE(f.open(dir.file("t"), mode("w")));
  EXPECT_TRUE(f.write("one\ntwo\n", 8));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(readFile(dir.file("t")), onDisk("one\ntwo\n"));
  ASSERT_TRUE(f.open(dir.file("t"), mode("a")));
  EXPECT_TRUE(f.write("3\n", 2));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(readFile(dir.file("t")), onDisk("one\ntwo\n3\n"));
}

TEST(File, ExistingFilesOnlyAndTheKindsRefused) {
  TempDir dir;
  File f;
  EXPECT_FALSE(f.open(dir.file("missing"), mode("rb")));
  EXPECT_FALSE(f.open(dir.file("nul") + std::string(1, '\0') + "x", mode("w")));
  EXPECT_FALSE(fileExists(dir.file("nul")));
  FileMode noWaiting = mode("rb");
  noWaiting.kinds = FileKinds::NoWaiting;
  EXPECT_FALSE(f.open(dir.path(), noWaiting));
  if (!unsupported(SystemService::fifos)) {
    ASSERT_TRUE(makeFifo(dir.file("fifo")));
    EXPECT_FALSE(f.open(dir.file("fifo"), noWaiting));  // would wait for a writer
  }
  writeFile(dir.file("plain"), "p\r\nq");
  noWaiting.kinds = FileKinds::RegularOnly;
  ASSERT_TRUE(f.open(dir.file("plain"), noWaiting));
  EXPECT_EQ(readAll(f), "p\r\nq");  // read as bytes, whatever the system
  EXPECT_FALSE(f.write("x", 1));     // opened for reading only
}

TEST(File, MemoryFilesAreReadOnlyAndMoveWithTheirOwner) {
  const std::vector<unsigned char> bytes = {'m', 'e', 'm'};
  File f;
  ASSERT_TRUE(f.openMemory("registered", bytes));
  EXPECT_EQ(f.size(), 3);
  EXPECT_FALSE(f.write("x", 1));
  EXPECT_FALSE(f.seek(4));
  ASSERT_TRUE(f.seek(1));
  File moved(std::move(f));
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(moved.name(), "registered");
  EXPECT_EQ(readAll(moved), "em");
  EXPECT_EQ(moved.readByte(), -1);
  EXPECT_FALSE(moved.failed());  // the end is no failure
}

// Lines come out the same from a disk file and from a memory file, cut at
// the given size without reading past it, and interleave with readByte.
TEST(File, LinesStopAtALineFeedTheSizeOrTheEnd) {
  const std::string bytes = "ab\ncdef\n\nxyz\ngh";
  TempDir dir;
  writeFile(dir.file("lines"), bytes);
  const std::vector<unsigned char> memory(bytes.begin(), bytes.end());
  for (const bool onDisk : {true, false}) {
    File f;
    ASSERT_TRUE(onDisk ? f.open(dir.file("lines"), mode("rb")) : f.openMemory("lines", memory));
    std::vector<std::string> pieces;
    char line[3];
    for (int i = 0; i < 8; ++i) {
      bool lineFeed = false;
      const std::size_t n = f.readLine(line, sizeof line, lineFeed);
      pieces.push_back(std::string(line, n) + (lineFeed ? "|" : "."));
      if (i == 3) pieces.push_back(std::string(1, static_cast<char>(f.readByte())));
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab|", "cde.", "f|", "|", "x", "yz|", "gh.", ".", "."}))
        << (onDisk ? "disk" : "memory");
    EXPECT_FALSE(f.failed());
  }
  // A failed read stores nothing and is told by failed(); the next works.
  ScopedFileFaults faults({{FileOperation::Read, "lines", 0, 1}});
  File f;
  ASSERT_TRUE(f.open(dir.file("lines"), mode("rb")));
  char line[8];
  bool lineFeed = true;
  EXPECT_EQ(f.readLine(line, sizeof line, lineFeed), 0u);
  EXPECT_FALSE(lineFeed);
  EXPECT_TRUE(f.failed());
  EXPECT_EQ(std::string(line, f.readLine(line, sizeof line, lineFeed)), "ab");
  EXPECT_TRUE(lineFeed);
}

TEST(File, FaultsStrikeByCountAndEndWithTheirScope) {
  TempDir dir;
  {
    // The second and third writes fail, the fourth works again.
    ScopedFileFaults faults({{FileOperation::Write, "", 1, 2}});
    File f;
    ASSERT_TRUE(f.open(dir.file("w"), mode("wb")));
    std::vector<bool> results;
    for (const char* piece : {"a", "b", "c", "d"}) results.push_back(f.write(piece, 1));
    EXPECT_EQ(results, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(f.failed());
    EXPECT_TRUE(f.close());
    EXPECT_EQ(readFile(dir.file("w")), "ad");
    EXPECT_EQ(fileFaultCalls(), std::vector<int>{4});
  }
  File f;
  EXPECT_TRUE(f.open(dir.file("after"), mode("wb")));  // the scope disarmed every fault
  EXPECT_TRUE(fileFaultCalls().empty());
}

}  // namespace
}  // namespace pc::platform
