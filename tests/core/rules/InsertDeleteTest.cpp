/*
 * Checks that inserting and deleting text in a name counts whole characters as a reader sees them,
 * not bytes or code points, and that the list-wide step edits only the planned names. A table of
 * cases is run through CharacterEditor one by one, and each case's options come from the Insert
 * and Delete helpers, which differ in the leading flag and in count. The last test chains four
 * edits over one list, so each expectation rests on the names the previous edit left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list/RenameList.h"
#include "core/rules/InsertDelete.h"

using namespace quenlo;

namespace {

// Characters a reader sees as one, made of several code points.
const std::string kAccentedE = "e\xCC\x81";                    // e + combining acute accent
const std::string kFamily = "👨\u200D👩\u200D👧";                 // joined by zero-width joiners
const std::string kFlag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";  // regional indicators C N
const std::string kThumb = "👍🏽";                         // with a skin tone

struct EditCase {
  const char* label;
  std::string name;
  InsertDeleteOptions edit;
  std::string expected;
};

// Lets gtest print a failing case by its label instead of the raw bytes of its strings.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

// Fixes the count at one; only the text, the position and the side it is counted from vary.
InsertDeleteOptions Insert(std::string text, std::size_t position, bool fromEnd) {
  return {false, std::move(text), 1, position, fromEnd};
}
InsertDeleteOptions Delete(std::size_t count, std::size_t position, bool fromEnd) {
  return {true, "", count, position, fromEnd};
}

// Positions and counts are in characters and clamp at the ends: in "abcdef", Delete(10, 4, true)
// keeps the last four and can only remove "ab", giving "cdef"; Insert("!", 99, true) lands at the
// start.
const EditCase kEditCases[] = {
    {"insert_at_start", "IMG_1", Insert("a_", 0, false), "a_IMG_1"},
    {"insert_inside_from_start", "IMG_1", Insert("-", 3, false), "IMG-_1"},
    {"insert_at_end", "IMG_1", Insert("_b", 0, true), "IMG_1_b"},
    {"insert_inside_from_end", "IMG_1", Insert("-", 2, true), "IMG-_1"},
    {"insert_past_the_end_means_the_end", "abc", Insert("!", 99, false), "abc!"},
    {"insert_past_the_start_means_the_start", "abc", Insert("!", 99, true), "!abc"},
    {"insert_into_an_empty_name", "", Insert("新", 3, true), "新"},
    {"insert_counts_chinese_characters", "旅行照片", Insert("_", 2, false), "旅行_照片"},
    {"delete_from_start", "IMG_0001", Delete(4, 0, false), "0001"},
    {"delete_after_a_gap", "IMG_0001", Delete(2, 3, false), "IMG001"},
    {"delete_last_two", "IMG_0001", Delete(2, 0, true), "IMG_00"},
    {"delete_before_a_gap_from_end", "IMG_0001", Delete(1, 4, true), "IMG0001"},
    {"delete_more_than_there_is_from_start", "abcdef", Delete(10, 4, false), "abcd"},
    {"delete_more_than_there_is_from_end", "abcdef", Delete(10, 4, true), "cdef"},
    {"delete_past_the_end_removes_nothing", "abc", Delete(2, 3, false), "abc"},
    {"delete_past_the_start_removes_nothing", "abc", Delete(2, 7, true), "abc"},
    {"delete_zero_characters", "abc", Delete(0, 1, false), "abc"},
    {"accent_goes_with_its_letter", "caf" + kAccentedE + "s", Delete(1, 1, true), "cafs"},
    {"accented_letter_deleted_whole", "caf" + kAccentedE, Delete(1, 0, true), "caf"},
    {"insert_never_between_letter_and_accent", kAccentedE + kAccentedE, Insert("|", 1, false),
     kAccentedE + "|" + kAccentedE},
    {"joined_emoji_is_one_character", "a" + kFamily + "b", Delete(1, 1, false), "ab"},
    {"flag_is_one_character", kFlag + kFlag, Insert("|", 1, true), kFlag + "|" + kFlag},
    {"skin_tone_stays_with_its_emoji", kThumb + "x", Delete(1, 1, true), "x"},
    {"carriage_return_line_feed_is_one_character", "a\r\nb", Delete(1, 1, false), "ab"},
    // A byte of no valid UTF-8 is a character of its own and is kept as it is.
    {"invalid_byte_is_one_character",
     "a\xFF"
     "b",
     Insert("|", 2, false), "a\xFF|b"},
    {"cut_sequence_is_separate_bytes",
     "\xE4\xB8"
     "a",
     Delete(1, 1, false),
     "\xE4"
     "a"},
};

class CharacterEditorTest : public testing::TestWithParam<EditCase> {};

TEST_P(CharacterEditorTest, EditsWholeCharacters) {
  const EditCase& c = GetParam();
  CharacterEditor editor(c.edit);
  // Starts non-empty so that a result which appended to out instead of replacing it would fail.
  std::string out = "left over";
  editor.Edit(c.name, out);
  EXPECT_EQ(out, c.expected);
}

// Each label becomes the test's name, so labels must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CharacterEditorTest, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ApplyInsertDeleteTest, EditsThePlannedNamesOnlyAndKeepsNamesThatWouldBeWorse) {
  RenameList list;
  const std::vector<std::string> names = {"IMG_1", "ab", "旅行", "x"};
  // Each entry's planned name equals its old name while extension, status and location differ, so
  // the check at the end can tell which fields were written.
  for (const std::string& name : names) list.Append({name, ".old", name, ".jpg", "失败", SharedText("/p/")});
  list.EntryAt(3).NewExt = "";

  // Deleting two characters empties "ab" and "旅行"; "x" without an
  // extension would become nothing at all.
  EXPECT_EQ(ApplyInsertDelete(list, Delete(2, 0, true)).Kept, 3u);
  std::vector<std::string> after;
  for (std::size_t i = 0; i < list.Count(); ++i) after.push_back(list.EntryAt(i).NewName);
  EXPECT_EQ(after, (std::vector<std::string>{"IMG", "ab", "旅行", "x"}));

  EXPECT_EQ(ApplyInsertDelete(list, Insert("a/b", 1, false)).Kept, 4u);                  // a separator never goes in
  EXPECT_EQ(ApplyInsertDelete(list, Insert(std::string(260, 'n'), 0, false)).Kept, 4u);  // too long for a name
  // Inserting one character before the last puts it between the final two, or at the start of the
  // one-letter "x": "IMG" becomes "IM照G"; nothing is kept, so the count is zero.
  EXPECT_EQ(ApplyInsertDelete(list, Insert("照", 1, true)).Kept, 0u);
  after.clear();
  // Joins every field of each entry so one comparison shows both the names after all four edits
  // and that old name, old extension, status and location never moved.
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const RenameEntry& e = list.EntryAt(i);
    after.push_back(e.NewName + "|" + e.NewExt + "|" + e.OldName + e.OldExt + "|" + e.Status + e.Location.str());
  }
  EXPECT_EQ(after, (std::vector<std::string>{"IM照G|.jpg|IMG_1.old|失败/p/", "a照b|.jpg|ab.old|失败/p/",
                                             "旅照行|.jpg|旅行.old|失败/p/", "照x||x.old|失败/p/"}));
}

}  // namespace
