/*
 * Tests the two checks on a planned name and extension. PlannedNameFault reports a "/" anywhere as
 * HoldsSeparator, and a whole name of "", "." or "..", or one holding a NUL, as NotAName.
 * IsSoundRuleResult also turns down some pairs that have no fault, such as an empty name before an
 * extension or a whole name over 255 bytes. A table drives both checks, a sweep puts the telling
 * bytes at every position, and the reason texts are pinned.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/list/PlannedName.h"

using namespace quenlo;

namespace {

// One row: the name and extension as planned, the fault PlannedNameFault must give, and whether
// IsSoundRuleResult must accept them.
struct NameCase {
  const char* label;
  std::string name;
  std::string ext;
  NameFault fault;
  bool soundRuleResult;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// The last two rows set the length limit: 251 bytes plus ".txt" is 255 and passes, while 252 plus
// ".txt" is 256 and fails the rule check, though it is no fault. The NUL row is built with an
// explicit length of 3, since a plain literal would end at the NUL.
const NameCase kNameCases[] = {
    {"plain", "trip_001", ".jpg", NameFault::None, true},
    {"chinese", "旅行", ".照片", NameFault::None, true},
    {"hidden_file", "", ".profile", NameFault::None, false},
    {"three_dots", "..", ".", NameFault::None, true},
    {"dotted_name", ".", ".txt", NameFault::None, true},
    {"separator_in_name", "../0001", ".JPG", NameFault::HoldsSeparator, false},
    {"separator_in_ext", "a", ".b/c", NameFault::HoldsSeparator, false},
    {"date_with_slashes", "2024/05/01", "", NameFault::HoldsSeparator, false},
    {"empty", "", "", NameFault::NotAName, false},
    {"dot", "", ".", NameFault::NotAName, false},
    {"dot_as_name", ".", "", NameFault::NotAName, false},
    {"dot_dot", ".", ".", NameFault::NotAName, false},
    {"dot_dot_as_ext", "", "..", NameFault::NotAName, false},
    {"nul", std::string("a\0b", 3), ".txt", NameFault::NotAName, false},
    {"longest", std::string(251, 'a'), ".txt", NameFault::None, true},
    {"too_long", std::string(252, 'a'), ".txt", NameFault::None, false},
};

class PlannedNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlannedNameTest, FaultAndRuleResult) {
  const NameCase& c = GetParam();
  EXPECT_EQ(PlannedNameFault(c.name, c.ext), c.fault);
  EXPECT_EQ(IsSoundRuleResult(c.name, c.ext), c.soundRuleResult);
}

INSTANTIATE_TEST_SUITE_P(Table, PlannedNameTest, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The bytes are looked at several at a time: a "/" or a NUL is found at
// every place of a name or an extension of any length, and bytes that merely
// come near them (".", "0", 0x80 and above) are no fault.
TEST(PlannedNameTest, EveryPlaceOfEveryLengthIsLookedAt) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const bool inExt : {false, true}) {
        // The bytes next to the changed one are near misses: a "." first and 0xFF last. At length
        // 1 the "." overwrites the 0xFF.
        std::string text(length, 'a');
        text[length - 1] = '\xFF';
        text[0] = '.';
        const auto fault = [&](char c) {
          std::string part = text;
          part[at] = c;
          // The other part is a plain "n" or ".x", so any fault can only come from the changed
          // byte.
          return inExt ? PlannedNameFault("n", part) : PlannedNameFault(part, ".x");
        };
        const std::string where = std::to_string(at) + " of " + std::to_string(length) + (inExt ? " in ext" : "");
        EXPECT_EQ(fault('/'), NameFault::HoldsSeparator) << where;
        EXPECT_EQ(fault('\0'), NameFault::NotAName) << where;
        EXPECT_EQ(fault('0'), NameFault::None) << where;
        EXPECT_EQ(fault('\x80'), NameFault::None) << where;
      }
    }
  }
}

TEST(NameFaultReasonTest, WordsForEachFault) {
  EXPECT_STREQ(NameFaultReason(NameFault::HoldsSeparator), "文件名不能包含“/”");
  EXPECT_STREQ(NameFaultReason(NameFault::NotAName), "不是有效的文件名");
  EXPECT_STREQ(NameFaultReason(NameFault::None), "");
}

}  // namespace
