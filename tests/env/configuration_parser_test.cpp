// Tests of one environ.cfg file: the line source, each syntax rule, each
// condition form, and each fatal message and warning, word for word.
#include <tuple>

#include "env_fixture.h"
#include "env/line_source.h"
#include "env/message_table.h"
#include "platform/file.h"

namespace pc::test {
namespace {

// Whether the source found a byte order mark, and the lines it gives: each
// with the length readLine reports and the length of its line end. hasMore
// counts the lines read plus one until a read meets the end.
using Line = std::tuple<std::string, std::size_t, std::size_t>;
std::pair<bool, std::vector<Line>> readAll(const std::string& bytes, std::size_t size = 1024) {
  platform::File stream;
  EXPECT_TRUE(stream.openMemory("lines", {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
  CL8BFile source(&stream);
  std::vector<Line> lines;
  std::vector<char> buffer(size);
  for (std::int64_t more; (more = source.hasMore()) != 0 && lines.size() < 10;) {
    EXPECT_EQ(more, static_cast<std::int64_t>(lines.size()) + 1);
    const std::size_t length = source.readLine(buffer.data(), buffer.size());
    lines.emplace_back(buffer.data(), length, source.lineEndLength());
  }
  return {source.startsWithByteOrderMark(), lines};
}

TEST(LineSource, ByteOrderMarkLineEndsAndLongLines) {
  using Read = std::pair<bool, std::vector<Line>>;
  EXPECT_EQ(readAll("\xEF\xBB\xBF" "a\r\nb"), (Read{true, {{"a\r\n", 3, 2}, {"b", 1, 0}}}));
  // Two bytes of a mark are text.
  EXPECT_EQ(readAll("\xEF\xBB\n"), (Read{false, {{"\xEF\xBB\n", 3, 1}, {"", 0, 0}}}));
  // A line longer than the buffer: cut, the rest thrown away, the full
  // length reported.
  EXPECT_EQ(readAll("abcdef\nx\n", 4), (Read{false, {{"abc", 7, 1}, {"x\n", 2, 1}, {"", 0, 0}}}));
  EXPECT_EQ(CL8BFile(nullptr).hasMore(), 0);
}

class ParserTest : public ConfigurationTest {
 protected:
  ~ParserTest() override { destroyTable(table); }
  // Parses `text` as the file "f.cfg" into the test's table (a new one the first time).
  bool parse(const std::string& text) {
    MessageTable* result = load_messages_from_buffer(table, "f.cfg", reinterpret_cast<const unsigned char*>(text.data()),
                                                     text.size());
    if (result != nullptr) table = result;
    return result != nullptr;
  }
  std::string value(const std::string& section, const std::string& key) {
    const char* found = lookup(table, findSection(table, section), key);
    return found != nullptr ? found : "<absent>";
  }
  std::string entries(const std::string& section) {
    std::string all;
    const int number = findSection(table, section);
    for (int i = 0; i < entryCount(table, number); ++i) all += std::string(entryText(table, number, i)) + "|";
    return all;
  }
  MessageTable* table = nullptr;
};

TEST_F(ParserTest, SyntaxRules) {
  ASSERT_TRUE(parse("before = ignored\n"
                    "  [var]  \n"
                    "  x = a ## b # note\n"
                    "# a comment line\n"
                    "\t\n"
                    "//not = a keyword\n"
                    "x = second\n"
                    "noequals\n"
                    "[my section]x]\n"
                    "y=1\n"
                    "[open\n"
                    "z = 2\n"));
  EXPECT_EQ(sectionCount(table), 3);
  EXPECT_EQ(sectionName(table, 1), std::string("my section"));
  EXPECT_EQ(sectionName(table, 2), std::string("open"));
  // Leading blanks stay in the stored text, the comment's blank too; the
  // first file keeps a repeated key and a text without '='.
  EXPECT_EQ(entries("var"), "  x = a # b |//not = a keyword|x = second|noequals|");
  EXPECT_EQ(value("var", "X"), "a # b ");
  EXPECT_EQ(value("var", "//not"), "a keyword");
  EXPECT_EQ(value("my section", "y"), "1");
  EXPECT_TRUE(rec.warnings.empty());
  EXPECT_EQ(lookupWithOrigin(table, 0, "x")->origin, "from 'f.cfg' line 3");
}

TEST_F(ParserTest, LongLinesNulBytesMarksAndLineEnds) {
  const std::string longValue(1500, 'v');
  ASSERT_TRUE(parse("\xEF\xBB\xBF[var]\r\nlong = " + longValue + "\r\nnul = ab" + std::string(1, '\0') +
                    "cd\r\nexact = " + std::string(1015, 'e') + "\r\nlast = 1"));
  EXPECT_EQ(value("var", "long"), std::string(1023 - 7, 'v'));
  EXPECT_EQ(value("var", "nul"), "ab");
  // 1023 characters before "\r\n" are not too long.
  EXPECT_EQ(value("var", "exact"), std::string(1015, 'e'));
  EXPECT_EQ(value("var", "last"), "1");
  EXPECT_EQ(rec.warnings, Lines{"load_messages: file 'f.cfg', line 2 : Input line too long"});
}

TEST_F(ParserTest, ConditionForms) {
  set("PCT_A", "1");
  set("TRXTMPDIR", "/the/tmp");
  const struct { std::string condition; bool holds, warns; } cases[] = {
      {"PCT_A", true, false},           {"{ PCT_A }", true, false},      {"PCT_A == 1", true, false},
      {"PCT_A != 2", true, false},      {"PCT_A != 1", false, false},    {"PCT_A==1", false, false},
      {"(PCT_UNSET)", false, false},    {"PCT_UNSET == x", false, true}, {"PCT_UNSET = 1", false, true},
      // EARLIER is defined earlier in the same file, LATER after the condition.
      {"EARLIER == yes", true, false},  {"LATER", false, false},         {"TMP == /the/tmp", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    rec = {};
    destroyTable(table);
    table = nullptr;
    ASSERT_TRUE(parse("[var]\nEARLIER = yes\n/if " + c.condition + "\nB = 2\n/else\nB = 3\n/endif\nLATER = 1\n"));
    EXPECT_EQ(value("var", "B"), c.holds ? "2" : "3");
    EXPECT_EQ(rec.warnings,
              c.warns ? Lines{"load_messages: file 'f.cfg' line 3, unknown variable : '/if " + c.condition + "'\n"}
                      : Lines{});
  }
}

TEST_F(ParserTest, NestingAndSkippedBranches) {
  set("PCT_A", "1");
  ASSERT_TRUE(parse("[var]\n"
                    "/if PCT_A\n"
                    "  /if PCT_UNSET\n"
                    "    /if PCT_A\n"     // skipped, counted
                    "    a = wrong\n"
                    "    /else\n"         // inside the skipped /if: ignored
                    "    a = wrong too\n"
                    "    /endif\n"
                    "  /else\n"
                    "    a = right\n"
                    "  /endif\n"
                    "  /elsewhere\n"      // an /else by its first letters
                    "  b = not used\n"
                    "/endif\n"
                    "/if PCT_UNSET\n/endif"));  // closes a false branch without a final line end
  EXPECT_EQ(entries("var"), "    a = right|");
}

TEST_F(ParserTest, EachFatalMessage) {
  set("PCT_A", "1");
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i) tenThousand += "/if PCT_A\n";
  const struct { std::string text, fatal; } cases[] = {
      {"[var]\n/else\n", "line 2 : '/else' without '/if'"},
      {"[var]\n\n/endif\n", "line 3 : '/endif' without '/if'"},
      {"/include x # c\n", "line 1 : Unknown keyword : '/include x '"},
      {"/if PCT_A = 1\n", "line 1 : invalid condition: /if PCT_A = 1"},
      {"/if PCT_A\n[var]\n", "line -1 : '/if' without '/endif' at end of file."},
      {"/if PCT_UNSET\n[var]\nx = 1\n", "line 3 : '/if' without '/endif'"},
      {tenThousand, "line 8 : too many nested conditions: /if PCT_A"},
      {std::string("[").append(100, 's') + "]\nx = 1\n", "line 0 : Error loading file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fatal);
    rec = {};
    EXPECT_FALSE(parse(c.text));
    EXPECT_EQ(rec.fatals, Lines{"load_messages: file 'f.cfg', " + c.fatal});
  }
}

TEST_F(ParserTest, HostileContentsEndCleanly) {
  std::string sections;
  for (int i = 0; i < 100000; ++i) sections += "[s" + std::to_string(i) + "]\nk = " + std::to_string(i) + "\n";
  EXPECT_FALSE(parse(sections));
  // The table holds at most 65535 sections.
  EXPECT_EQ(rec.warnings, Lines{"Message table: too many sections, section [s65535] refused"});
  EXPECT_EQ(rec.fatals, Lines{"load_messages: file 'f.cfg', line 0 : Error loading file."});
}

}  // namespace
}  // namespace pc::test
