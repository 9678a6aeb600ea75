#include <gtest/gtest.h>

#include <string>

#include "core/rules/NumberPadding.h"

using namespace quenlo;

namespace {

struct PadCase {
  const char* name;
  std::size_t digits;
  PaddedNumbers which;
  const char* expected;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name << " " << c.digits; }

const PadCase kPadCases[] = {
    {"第5集", 3, PaddedNumbers::Last, "第005集"},
    {"IMG_7", 3, PaddedNumbers::Last, "IMG_007"},
    {"s1e2", 2, PaddedNumbers::Last, "s1e02"},
    {"s1e2", 2, PaddedNumbers::First, "s01e2"},
    {"s1e2 v3", 2, PaddedNumbers::All, "s01e02 v03"},
    {"12345", 3, PaddedNumbers::Last, "12345"},     // longer runs stay
    {"a100b7", 3, PaddedNumbers::All, "a100b007"},  // a run as long as the digits stays
    {"0", 4, PaddedNumbers::First, "0000"},
    {"第５集", 3, PaddedNumbers::Last, "第５集"},  // full-width digits are no numbers here
    {"第５集 2", 3, PaddedNumbers::First, "第５集 002"},
    {"x9", 1, PaddedNumbers::All, "x9"},
};

class NumberPaddingTest : public testing::TestWithParam<PadCase> {};

TEST_P(NumberPaddingTest, PadsTheChosenRuns) {
  RenameList list;
  list.AddFiles({"/p/" + std::string(GetParam().name) + ".mp4"});
  EXPECT_EQ(ApplyNumberPadding(list, GetParam().digits, GetParam().which), 0u);
  EXPECT_EQ(list.EntryAt(0).NewName, GetParam().expected);
  EXPECT_EQ(list.EntryAt(0).NewExt, ".mp4");  // the extension's digits are not the name's
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberPaddingTest, testing::ValuesIn(kPadCases));

// A name that padding would make too long keeps its planned name and is
// counted; a name without digits is neither changed nor counted.
TEST(NumberPaddingTest, CountsOnlyTheNamesItCouldNotPad) {
  RenameList list;
  list.AddFiles({"/p/" + std::string(250, 'x') + "1.txt", "/p/nodigits.txt", "/p/2.txt"});
  EXPECT_EQ(ApplyNumberPadding(list, 5, PaddedNumbers::Last), 1u);
  EXPECT_EQ(list.EntryAt(0).NewName, list.EntryAt(0).OldName);
  EXPECT_EQ(list.EntryAt(1).NewName, "nodigits");
  EXPECT_EQ(list.EntryAt(2).NewName, "00002");
}

}  // namespace
