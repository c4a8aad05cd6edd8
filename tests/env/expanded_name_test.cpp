// The expanded name as one value: the expansion on an accepted code, the name
// as given (cut to the buffer) on any other, and the same warnings as an
// expansion into a buffer of that size.
#include "env_fixture.h"

namespace pc::test {
namespace {

class ExpandedNameTest : public EnvTest {
 protected:
  ExpandedNameTest() {
    set({{"PCT_DIR", "a//b\\c"}, {"TRXNULL", "<$>"}, {"PCT_LONG", "abcdefghijkl"}, {"PCT_SELF", "a$PCT_SELF"}});
    set("PCT_UNSET", std::nullopt);
  }
};

TEST_F(ExpandedNameTest, AcceptedCodesGiveTheExpansion) {
  const ExpandedName ok = expandedName("$PCT_DIR/errvide.tmp");
  EXPECT_EQ(ok.code, EXPAND_OK);
  EXPECT_EQ(ok.name, nativePath("a/b/c/errvide.tmp"));
  const ExpandedName undefined = expandedName("$PCT_UNSET/x");
  EXPECT_EQ(undefined.code, EXPAND_UNDEFINED);
  EXPECT_EQ(undefined.name, nativePath("<PCT_UNSET>/x"));
  // Exactly filling the buffer, its NUL counted.
  const ExpandedName full = expandedName(std::string(9, 'n'), 10);
  EXPECT_EQ(full.code, EXPAND_OK);
  EXPECT_EQ(full.name, std::string(9, 'n'));
  EXPECT_TRUE(rec.warnings.empty());
}

TEST_F(ExpandedNameTest, FailuresKeepTheNameAsGiven) {
  const ExpandedName loop = expandedName("$PCT_SELF/x");
  EXPECT_EQ(loop.code, EXPAND_TOO_DEEP);
  EXPECT_EQ(loop.name, "$PCT_SELF/x");
  // The expansion outgrows the buffer although the name fits it.
  const ExpandedName grown = expandedName("$PCT_LONG", 10);
  EXPECT_EQ(grown.code, EXPAND_BUFFER_TOO_SMALL);
  EXPECT_EQ(grown.name, "$PCT_LONG");
  EXPECT_EQ(rec.warnings, (Lines{"_Expand(\"$PCT_SELF/x\") = error -45 - references nested too deeply",
                                 "_Expand(\"$PCT_LONG\") = error -32 - buffer size 10 too small"}));
}

TEST_F(ExpandedNameTest, LongNamesAreCutToTheBuffer) {
  // A 600-character name in the default 512-byte buffer: the first 511 are
  // expanded, as a bounded copy into the buffer would leave them.
  const std::string longName = std::string(600, 'n');
  const ExpandedName cut = expandedName(longName);
  EXPECT_EQ(cut.code, EXPAND_OK);
  EXPECT_EQ(cut.name, std::string(kExpandedNameSize - 1, 'n'));
  const ExpandedName cutLoop = expandedName("${PCT_SELF}" + longName, 13);
  EXPECT_EQ(cutLoop.code, EXPAND_TOO_DEEP);
  EXPECT_EQ(cutLoop.name, "${PCT_SELF}n");
  const ExpandedName none = expandedName("x", 0);
  EXPECT_EQ(none.code, EXPAND_BUFFER_TOO_SMALL);
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(rec.warnings, (Lines{"_Expand(\"${PCT_SELF}n\") = error -45 - references nested too deeply",
                                 "_Expand(\"\") = error -32 - buffer size 0 too small"}));
}

}  // namespace
}  // namespace pc::test
