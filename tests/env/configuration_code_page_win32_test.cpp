// A configuration file saved as UTF-8 with a byte order mark holds its
// non-ASCII text in the process code page once loaded, as every other
// program of the suite sees it; without the mark the bytes stay as written.
#include <windows.h>

#include <string>

#include "env_fixture.h"
#include "env/message_table.h"

namespace pc::test {
namespace {

// `wide` in the process code page, as the system itself converts it.
std::string inCodePage(const std::wstring& wide) {
  const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
  return text;
}

class CodePageWin32 : public ConfigurationTest {
 protected:
  // Loads `bytes` as a file and gives the value of [var] NAME.
  std::string loaded(const std::string& bytes) {
    const std::string name = dir.file("environ.cfg");
    writeFile(name, bytes);
    MessageTable* table = load_messages(nullptr, name.c_str());
    if (table == nullptr) return "<not loaded>";
    const char* found = lookup(table, findSection(table, "var"), "NAME");
    const std::string value = found != nullptr ? found : "<absent>";
    destroyTable(table);
    return value;
  }
  TempDir dir;
};

TEST_F(CodePageWin32, MarkedFileIsConvertedUnmarkedFileIsNot) {
  const std::string utf8 = "Caf\xC3\xA9 \xC3\xBC\xC3\x9F \xE2\x82\xAC";  // Café üß €
  const std::string converted = inCodePage(L"Caf\u00E9 \u00FC\u00DF \u20AC");
  if (::GetACP() != CP_UTF8) {
    ASSERT_NE(converted, utf8);  // the test means something only then
  }
  EXPECT_EQ(loaded("\xEF\xBB\xBF[var]\r\nNAME = " + utf8 + "\r\n"), converted);
  EXPECT_EQ(loaded("[var]\r\nNAME = " + utf8 + "\r\n"), utf8);
  // Section names and keys go through the same conversion.
  const std::string key = "\xC3\x84";  // Ä
  MessageTable* table = nullptr;
  writeFile(dir.file("k.cfg"), "\xEF\xBB\xBF[" + key + "]\nNAME = 1\n");
  table = load_messages(nullptr, dir.file("k.cfg").c_str());
  ASSERT_NE(table, nullptr);
  EXPECT_GE(findSection(table, inCodePage(L"\u00C4")), 0);
  EXPECT_LT(findSection(table, key), 0);
  destroyTable(table);
  EXPECT_TRUE(rec.fatals.empty());
  EXPECT_TRUE(rec.warnings.empty());
}

}  // namespace
}  // namespace pc::test
