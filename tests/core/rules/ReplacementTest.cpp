/*
 * Tests plain-text search and replace, first through ReplaceAllOccurrences on a table of strings,
 * then through ApplyReplace on a rename list. The table pins down left-to-right, non-overlapping
 * matching; inserted text is never searched again; matching without case across scripts and
 * full-width letters; and matches made only of whole UTF-8 characters, with stray bytes treated as
 * separate bytes. The list tests check that only planned names change and that successive calls
 * build on each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/rules/Replacement.h"

using namespace quenlo;

namespace {

struct ReplaceCase {
  const char* label;
  std::string text;
  std::string search;
  std::string replacement;
  bool ignoreCase;
  std::string expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.label; }

// After a match the scan resumes past it: in "aaa", "aa" matches once and the overlapping second
// pair is never tried, giving "Xa". In "banana", replacing a by aa doubles each a exactly once,
// because inserted text is not scanned.
const ReplaceCase kReplaceCases[] = {
    {"empty_search_changes_nothing", "photo", "", "x", true, "photo"},
    {"empty_text", "", "a", "x", false, ""},
    {"empty_replacement_removes", "a-b-c", "-", "", false, "abc"},
    {"whole_text_removed", "img", "IMG", "", true, ""},
    {"blank_to_underscore", " my  photo ", " ", "_", false, "_my__photo_"},
    {"overlap_aa_in_aaa", "aaa", "aa", "X", false, "Xa"},
    {"no_rescan_a_to_aa", "banana", "a", "aa", false, "baanaanaa"},
    {"img_ignoring_case", "IMG_Img_img_iMg", "img", "pic", true, "pic_pic_pic_pic"},
    {"img_exact_case", "IMG_Img_img", "img", "pic", false, "IMG_Img_pic"},
    {"surroundings_keep_their_case", "xIMGy", "img", "Pic", true, "xPicy"},
    {"replacement_inserted_as_typed", "abc", "B", "dEf", true, "adEfc"},
    {"chinese_around_a_match", "照片IMG旅行", "img", "图", true, "照片图旅行"},
    {"chinese_inside_a_match", "a旅行b旅c", "旅行", "trip", false, "atripb旅c"},
    {"chinese_search_with_latin", "旅行a旅行A", "旅行a", "x", true, "xx"},
    {"greek_across_case", "ΑΛΦΑ-άλφα-αλφα", "αλφα", "a", true, "a-άλφα-a"},
    {"greek_exact_case", "ΑΛΦΑ-αλφα", "αλφα", "a", false, "ΑΛΦΑ-a"},
    {"cyrillic_across_case", "ФОТО фото", "Фото", "photo", true, "photo photo"},
    {"full_width_across_case", "ＩＭＧ_ｉｍｇ", "ｉｍｇ", "x", true, "x_x"},
    {"full_width_is_not_ascii", "ＩＭＧ", "img", "x", true, "ＩＭＧ"},
    // The upper-case forms are shorter in UTF-8 than the letters themselves.
    {"dotless_i_matches_i", "fıle", "FILE", "x", true, "x"},
    {"long_s_matches_s", "ſun and sun", "SUN", "x", true, "x and x"},
    {"dotless_i_exact_case", "fıle", "file", "x", false, "fıle"},
    {"dotless_i_before_a_match", "ıab", "ab", "x", true, "ıx"},
    {"invalid_byte_next_to_a_match",
     "\xFF"
     "img"
     "\x80",
     "IMG", "x", true,
     "\xFF"
     "x"
     "\x80"},
    {"search_is_an_invalid_byte",
     "a\xFF"
     "b\xFF",
     "\xFF", "_", true, "a_b_"},
    // Matches are made of whole characters: a byte match inside or across a
    // character's sequence is no match.
    {"no_match_inside_a_character", "中", "\xB8\xAD", "x", false, "中"},
    {"no_match_ending_inside_a_character", "中", "\xE4\xB8", "x", false, "中"},
    {"cut_sequence_is_separate_bytes",
     "\xE4\xB8"
     "a",
     "\xB8", "x", false,
     "\xE4x"
     "a"},
    {"ascii_search_in_multibyte_text", "é.e", "e", "x", true, "é.x"},
};

class ReplaceAllOccurrencesTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllOccurrencesTest, ReplacesWholeCharactersLeftToRight) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAllOccurrences(c.text, c.search, c.replacement, c.ignoreCase), c.expected);
}

// Each label becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllOccurrencesTest, testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ApplyReplaceTest, RewritesOnlyThePlannedNameOfEveryEntry) {
  RenameList list;
  list.AddFiles({"/p/img_1.img", "/p/IMG_2.jpg", "/p/other.txt"});
  list.EntryAt(1).Status = "失败";
  // The options are the search text, the replacement and ignore-case. The ".img" extension matches
  // too but stays, and the status set on entry 1 is untouched.
  ApplyReplace(list, {"img", "pic", true});
  EXPECT_EQ(list.EntryAt(0).NewName, "pic_1");
  EXPECT_EQ(list.EntryAt(0).NewExt, ".img");
  EXPECT_EQ(list.EntryAt(0).OldName, "img_1");
  EXPECT_EQ(list.EntryAt(1).NewName, "pic_2");
  EXPECT_EQ(list.EntryAt(1).Status, "失败");
  EXPECT_EQ(list.EntryAt(2).NewName, "other");
}

// Each call starts from the planned name left by the previous one: "a b" becomes "a_b", the empty
// search changes nothing, and "_b" then gives "a_c".
TEST(ApplyReplaceTest, BuildsOnThePlannedNamesAndIgnoresAnEmptySearch) {
  RenameList list;
  list.AddFiles({"/p/a b.txt"});
  ApplyReplace(list, {" ", "_", false});
  ApplyReplace(list, {"", "zzz", true});
  ApplyReplace(list, {"_b", "_c", false});
  EXPECT_EQ(list.EntryAt(0).NewName, "a_c");
}

}  // namespace
