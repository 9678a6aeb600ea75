/*
 * Tests the two comparisons and SortList. CompareAsciiNoCase folds ASCII letters only and orders
 * the rest by byte values the way the test name gives, with invalid bytes after every whole
 * character. CompareNatural compares runs of ASCII digits or Chinese numerals by their value and
 * falls back to text when the values are equal. SortList reorders a RenameList by one Column,
 * either ascending or descending, and keeps equal fields in their order; each entry's selection
 * goes with it and the index of old paths stays in step. Fields reads one column in list order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list/RenameList.h"
#include "core/list/SortList.h"
#include "support/ListFields.h"

using namespace quenlo;

namespace {

// Maps a comparison result to -1, 0 or 1, since the tests check only its sign.
int Sign(int value) { return (value > 0) - (value < 0); }

// One row: two texts and the sign their comparison must give. The test also checks the reverse,
// which must give the opposite sign.
struct CompareCase {
  const char* label;
  const char* a;
  const char* b;
  int expected;  // sign of CompareAsciiNoCase(a, b)
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.label; }

// The rows with "[", "\\", "]", "^", "_" and "`" show that letters are compared as capitals: "z"
// counts as 0x5A, below "[" at 0x5B. So "ab" comes before "a_b", because "B" at 0x42 is below "_"
// at 0x5F. "10" before "9" is plain text order.
const CompareCase kCompareCases[] = {
    {"ascii_letters_fold", "abcXyz", "ABCxYZ", 0},
    {"equal_empty", "", "", 0},
    {"fullwidth_letters_do_not_fold", "\xEF\xBD\x81", "\xEF\xBC\xA1", 1},  // ａ after Ａ
    {"accented_letters_do_not_fold", "\xC3\xA9", "\xC3\x89", 1},           // é (A8A6) after É (4 bytes from 81)
    {"blank_before_digit", " 1", "0", -1},
    {"punctuation_before_digit", "-", "0", -1},
    {"digit_before_letter", "9", "A", -1},
    {"numbers_as_text", "10", "9", -1},
    {"underscore_after_letters", "ab", "a_b", -1},
    {"left_bracket_after_z", "z", "[", -1},
    {"backslash_after_z", "Z", "\\", -1},
    {"right_bracket_after_z", "z", "]", -1},
    {"caret_after_z", "z", "^", -1},
    {"underscore_after_z", "z", "_", -1},
    {"grave_after_z", "z", "`", -1},
    {"grave_before_brace", "`", "{", -1},
    {"chinese_after_every_ascii", "\x7F", "\xE9\x98\xBF", -1},   // DEL before 阿
    {"chinese_after_tilde", "~~~", "\xE4\xB8\xAD", -1},          // before 中
    {"gbk_order_a_ba", "\xE9\x98\xBF", "\xE7\x88\xB8", -1},      // 阿 before 爸
    {"gbk_order_ba_zhong", "\xE7\x88\xB8", "\xE4\xB8\xAD", -1},  // 爸 before 中 (not Unicode order)
    {"prefix_first_ascii", "abc", "ABCd", -1},
    {"prefix_first_chinese", "\xE4\xB8\xAD", "\xE4\xB8\xAD\xE5\x9B\xBD", -1},  // 中 before 中国
    {"non_bmp_before_chinese", "\xF0\x9F\x98\x80", "\xE4\xB8\xAD", -1},        // 😀 is 0x9439..., 中 0xD6D0
    {"invalid_after_chinese", "\xE4\xB8\xAD", "\x80", -1},
    {"invalid_after_non_bmp", "\xF0\x9F\x98\x80", "\xFF", -1},
    {"invalid_after_ascii", "~", "\xC0", -1},
    {"invalid_bytes_by_value", "\x80", "\xFE", -1},
    {"cut_sequence_after_whole_one", "\xE4\xB8\xAD", "\xE4\xB8", -1},
    {"prefix_before_invalid_tail", "a", "a\x80", -1},
    {"invalid_bytes_equal", "x\x80y", "X\x80Y", 0},
};

class CompareAsciiNoCaseTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareAsciiNoCaseTest, OrdersLikeTheGbkBytesWithAsciiLettersFolded) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(Sign(CompareAsciiNoCase(c.a, c.b)), c.expected);
  EXPECT_EQ(Sign(CompareAsciiNoCase(c.b, c.a)), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CompareAsciiNoCaseTest, testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A list of the given names (each /f/<name>.txt), in that order.
void Fill(RenameList& list, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back("/f/" + name + ".txt");
  list.AddFiles(paths);
}

// Ascending puts ASCII first, then the Chinese names, then the invalid byte. No two keys are equal
// here, so descending is the exact reverse.
TEST(SortListTest, SortsAscendingAndDescendingByTheComparison) {
  RenameList list;
  Fill(list, {"9", "中", "a_b", "10", "爸", "ab", "阿", "Zeta", "\x80"});
  SortList(list, Column::OldName, true);
  EXPECT_EQ(Fields(list, Column::OldName),
            (std::vector<std::string>{"10", "9", "ab", "a_b", "Zeta", "阿", "爸", "中", "\x80"}));
  SortList(list, Column::OldName, false);
  EXPECT_EQ(Fields(list, Column::OldName),
            (std::vector<std::string>{"\x80", "中", "爸", "阿", "Zeta", "a_b", "ab", "9", "10"}));
}

TEST(SortListTest, EqualFieldsKeepTheirOrderInBothDirections) {
  RenameList list;
  Fill(list, {"b1", "A1", "a2", "B2", "a3"});
  // Each NewName is now its old name's first letter, so "A" and "a" are equal keys. Both
  // directions keep the original order inside each group of equals: descending moves the b group
  // first but does not turn the groups around.
  for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewName = list.EntryAt(i).OldName.substr(0, 1);
  SortList(list, Column::NewName, true);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"A1", "a2", "a3", "b1", "B2"}));
  SortList(list, Column::NewName, false);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"b1", "B2", "A1", "a2", "a3"}));
}

// Five entries are too few to show an unstable sort: the library sorts short
// runs by insertion, which keeps equal entries in order anyway.
TEST(SortListTest, AHundredEqualFieldsKeepTheirOrderInBothDirections) {
  RenameList list;
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("n" + std::to_string(i));
  Fill(list, names);
  // Even positions get ".a" and odd ones ".b", so each key is shared by 50 entries. A stable sort
  // must keep each half in its listed order.
  for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewExt = i % 2 ? ".b" : ".a";
  std::vector<std::string> as, bs;
  for (std::size_t i = 0; i < names.size(); ++i) (i % 2 ? bs : as).push_back(names[i]);
  std::vector<std::string> ascending = as;
  ascending.insert(ascending.end(), bs.begin(), bs.end());
  SortList(list, Column::NewExt, true);
  EXPECT_EQ(Fields(list, Column::OldName), ascending);
  std::vector<std::string> descending = bs;
  descending.insert(descending.end(), as.begin(), as.end());
  SortList(list, Column::NewExt, false);
  EXPECT_EQ(Fields(list, Column::OldName), descending);
}

// The first eight bytes of both keys are equal, so the order comes from the
// bytes after them, compared as unsigned numbers: the GB18030 lead byte of 中
// is above every ASCII byte.
TEST(SortListTest, KeysEqualInTheirFirstBytesSortByTheRestAsUnsignedBytes) {
  RenameList list;
  // "IMG_2010" is a prefix of both other keys, so it comes first ascending and last descending.
  Fill(list, {"IMG_2010中", "IMG_2010a", "IMG_2010"});
  SortList(list, Column::OldName, true);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"IMG_2010", "IMG_2010a", "IMG_2010中"}));
  SortList(list, Column::OldName, false);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"IMG_2010中", "IMG_2010a", "IMG_2010"}));
}

TEST(SortListTest, EachColumnSortsByItsOwnFieldAndWholeEntriesMoveWithTheirSelection) {
  RenameList list;
  // Worked: by Location "/x/" < "/y/" < "/z/" gives c, b, a. By OldExt ".bmp" < ".doc" < ".txt"
  // gives c, a, b. By Status descending "3", "2", "1" gives b, a, c. The selection set on "b" at
  // the start follows it to position 0.
  list.AddFiles({"/z/a.doc", "/y/b.txt", "/x/c.bmp"});
  list.EntryAt(0).Status = "2";
  list.EntryAt(1).Status = "3";
  list.EntryAt(2).Status = "1";
  list.SetSelected(1, true);
  SortList(list, Column::Location, true);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"c", "b", "a"}));
  SortList(list, Column::OldExt, true);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"c", "a", "b"}));
  SortList(list, Column::Status, false);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"b", "a", "c"}));
  // Every field of an entry travels together, and so does its selection.
  EXPECT_EQ(list.EntryAt(0).OldFullPath(), "/y/b.txt");
  EXPECT_EQ(list.EntryAt(0).Status, "3");
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_FALSE(list.IsSelected(1));
  EXPECT_FALSE(list.IsSelected(2));
  EXPECT_EQ(list.SelectedCount(), 1u);
  // The duplicate rule still finds the moved entries.
  EXPECT_TRUE(list.IsListed("/x/c.bmp"));
}

TEST(SortListTest, EmptyAndSingleEntryListsStayAsTheyAre) {
  RenameList list;
  // Sorting an empty list must not fail, and a single entry keeps its place.
  SortList(list, Column::OldName, false);
  EXPECT_EQ(list.Count(), 0u);
  Fill(list, {"only"});
  SortList(list, Column::OldName, true);
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"only"}));
}

// In "leading_zeros_equal_value_then_text", 007 and 7 are both 7, so the text decides and "0"
// comes before "7". Chinese numerals count with or without a counter such as "十" or "百", and "〇"
// reads as a digit. In "chinese_digit_by_digit" that makes the first text 105, so it sorts after
// 99.
const CompareCase kNaturalCases[] = {
    {"numbers_by_value", "IMG_2", "IMG_10", -1},
    {"numbers_within_text", "a2b10", "a2b9", 1},
    {"leading_zeros_equal_value_then_text", "a007", "a7", -1},  // equal numbers: the text decides
    {"zero_before_one", "x0", "x1", -1},
    {"long_numbers", "n12345678901234567890", "n9", 1},
    {"number_before_letter", "10", "a", -1},
    {"number_after_punctuation", "-", "1", -1},
    {"letters_fold_as_before", "ab2", "AB10", -1},
    {"chinese_numerals", "第二集", "第十集", -1},
    {"chinese_ten_before_eleven", "第十集", "第十一集", -1},
    {"chinese_eleven_before_hundred", "第十一集", "第一百集", -1},
    {"chinese_hundred_and_five", "第一百零五章", "第一百一十章", -1},
    {"chinese_digit_by_digit", "第一〇五话", "第九十九话", 1},
    {"chinese_and_ascii_same_number", "第2季", "第二季", -1},  // equal numbers, then as text: 2 before 二
    {"chinese_mixed_with_ascii", "第三部", "第10部", -1},
    {"chinese_without_counter_as_text", "第十本", "第二本", 1},  // 二 before 十 in GBK order
    {"all_counters", "第九期", "第十期", -1},
    {"equal_text", "第3集a", "第3集A", 0},
};

class CompareNaturalTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareNaturalTest, OrdersNumbersByValue) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(Sign(CompareNatural(c.a, c.b)), c.expected);
  EXPECT_EQ(Sign(CompareNatural(c.b, c.a)), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CompareNaturalTest, testing::ValuesIn(kNaturalCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The fourth argument picks CompareNatural. ep02 and ep2 have the value 2, and the text puts "0"
// first. The ASCII names come before the Chinese ones, and the Chinese names go by value from 2 to
// 100.
TEST(SortListTest, NaturalOrderSortsEpisodesAndNumbers) {
  RenameList list;
  Fill(list, {"第十一集", "ep10", "第二集", "第一百集", "ep2", "第十集", "ep02"});
  SortList(list, Column::OldName, true, true);
  EXPECT_EQ(Fields(list, Column::OldName),
            (std::vector<std::string>{"ep02", "ep2", "ep10", "第二集", "第十集", "第十一集", "第一百集"}));
  SortList(list, Column::OldName, false, true);
  EXPECT_EQ(Fields(list, Column::OldName),
            (std::vector<std::string>{"第一百集", "第十一集", "第十集", "第二集", "ep10", "ep2", "ep02"}));
}

}  // namespace
