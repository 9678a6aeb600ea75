/*
 * Checks two judgments of a planned name and extension: PlannedNameFault, which finds a separator
 * or a name that is no name, and IsSoundRuleResult, which a rule's output must pass. Each table
 * row states both answers, and a last test fixes the words shown for each fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlannedName.h"

using namespace quenlo;

namespace {

// In every row a fault goes with false for soundRuleResult, but a row may have no fault and still
// be refused as a rule result.
struct NameCase {
  const char* label;
  std::string name;
  std::string ext;
  NameFault fault;
  bool soundRuleResult;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// The pair is judged joined: "" with ".profile" is refused as a rule result, and "." with "."
// makes "..". Length counts bytes: 251 + 4 = 255 passes, while 252 + 4 = 256 fails only the rule
// check.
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

// A name without fault has an empty reason.
TEST(NameFaultReasonTest, WordsForEachFault) {
  EXPECT_STREQ(NameFaultReason(NameFault::HoldsSeparator), "文件名不能包含“/”");
  EXPECT_STREQ(NameFaultReason(NameFault::NotAName), "不是有效的文件名");
  EXPECT_STREQ(NameFaultReason(NameFault::None), "");
}

}  // namespace
