/*
 * Tests the name rules against a rename list: each test fills a list, applies one or more rules,
 * and compares the planned names and extensions afterwards. Fill sets every field of an entry, and
 * ExpectOldFieldsKept then checks that the old name, old extension, status and location are
 * unchanged, so a rule that writes to the wrong field fails. Numbering cases and cases where the
 * result is no usable file name run as parameterized tables, each case named by its label. The
 * folder test instead builds its entries from paths, one file and one folder, and runs each case
 * on a fresh list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/list/RenameList.h"
#include "core/rules/AffixRules.h"
#include "core/rules/GarbledNames.h"
#include "core/rules/InsertDelete.h"
#include "core/rules/LetterCase.h"
#include "core/rules/ManualName.h"
#include "core/rules/Numbering.h"
#include "core/rules/RegexReplace.h"
#include "core/rules/Replacement.h"

using quenlo::RenameEntry;
using quenlo::RenameList;

namespace {

using Names = std::vector<std::string>;

// Entries whose planned names are the given ones, each with every other field
// set, so that a rule touching a field it should not shows.
void Fill(RenameList& list, const Names& newNames) {
  // Each entry's old name is "old-" plus its planned name, so ExpectOldFieldsKept can check the
  // old name by index against the same input vector.
  for (const std::string& name : newNames)
    list.Append({"old-" + name, ".old", name, ".jpg", "失败", quenlo::SharedText("/photos/")});
}

// Collects the planned names in list order, so a whole result can be compared with one vector
// literal.
Names NewNames(const RenameList& list) {
  Names names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.EntryAt(i).NewName);
  return names;
}

// Fill gives every entry ".jpg", so tests expect that vector whenever a rule must leave the
// extension alone.
Names NewExts(const RenameList& list) {
  Names exts;
  for (std::size_t i = 0; i < list.Count(); ++i) exts.push_back(list.EntryAt(i).NewExt);
  return exts;
}

// The fields that no name rule touches are as Fill left them.
void ExpectOldFieldsKept(const RenameList& list, const Names& before) {
  // ASSERT stops the test when the counts differ, so the loop never reads past the end of before.
  ASSERT_EQ(list.Count(), before.size());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const RenameEntry& e = list.EntryAt(i);
    EXPECT_EQ(e.OldName, "old-" + before[i]);
    EXPECT_EQ(e.OldExt, ".old");
    EXPECT_EQ(e.Status, "失败");
    EXPECT_EQ(e.Location.str(), "/photos/");
  }
}

// The four numbers go to ApplyNumbering in the order mode, start, digits, step. The table shows
// mode 1 puts text1 before the number, mode 3 puts text2 after it, and modes 2 and 4 ignore both
// texts.
struct NumberingCase {
  const char* label;
  std::int32_t mode, start, digits, step;
  const char* text1;
  const char* text2;
  Names before;
  Names after;
};

// Lets gtest print a failing case by its label instead of dumping its bytes.
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.label; }

const Names kThree = {"a", "b", "c"};

// Digits is a minimum width: start 998 with 3 digits gives 998, 999, 1000. The sign goes before
// the zeros, so -2 gives "-002". Counting wraps in 32 bits: with start 0 and step INT_MAX, the
// third value is 2·INT_MAX, which wraps to -2, and -2 + INT_MAX gives 2147483645.
const NumberingCase kNumberingCases[] = {
    {"defaults", 1, 1, 1, 1, "", "", kThree, {"1", "2", "3"}},
    {"text_and_three_digits", 1, 1, 3, 1, "IMG_", "", kThree, {"IMG_001", "IMG_002", "IMG_003"}},
    {"longer_number_is_not_cut", 1, 998, 3, 1, "", "", kThree, {"998", "999", "1000"}},
    {"minus_sign_before_the_zeros",
     1,
     -2,
     3,
     1,
     "",
     "",
     {"a", "b", "c", "d", "e"},
     {"-002", "-001", "000", "001", "002"}},
    {"twenty_digits", 1, 7, 20, 1, "", "", {"a"}, {"00000000000000000007"}},
    {"twenty_digits_smallest", 1, INT_MIN, 20, 1, "", "", {"a"}, {"-00000000002147483648"}},
    {"one_digit_negative", 1, -5, 1, -10, "n", "", {"a", "b"}, {"n-5", "n-15"}},
    {"text_kept_with_its_blanks", 1, 1, 2, 1, " a ", "ignored", {"x"}, {" a 01"}},
    {"mode2_appends_plainly", 2, 1, 3, 1, "ignored", "ignored", {"photo", "b"}, {"photo1", "b2"}},
    {"mode3_text_after_number",
     3,
     10,
     5,
     -5,
     "ignored",
     "_x ",
     {"a", "b", "c", "d"},
     {"10_x ", "5_x ", "0_x ", "-5_x "}},
    {"mode3_empty_text", 3, 1, 3, 1, "", "", {"a"}, {"1"}},
    {"mode4_counts_down", 4, 9, 3, -1, "ignored", "ignored", {"a", "b"}, {"9a", "8b"}},
    {"wraps_up_at_largest", 1, INT_MAX, 1, 1, "", "", kThree, {"2147483647", "-2147483648", "-2147483647"}},
    {"wraps_down_at_smallest", 3, INT_MIN, 1, -1, "", "", {"a", "b"}, {"-2147483648", "2147483647"}},
    {"largest_step_wraps", 3, 0, 1, INT_MAX, "", "", {"a", "b", "c", "d"}, {"0", "2147483647", "-2", "2147483645"}},
    {"smallest_step_wraps", 3, INT_MIN, 1, INT_MIN, "", "", {"a", "b"}, {"-2147483648", "0"}},
    {"empty_list", 1, 1, 3, 1, "x", "", {}, {}},
};

class ApplyNumberingTest : public testing::TestWithParam<NumberingCase> {};

TEST_P(ApplyNumberingTest, WritesTheNumberedNames) {
  const NumberingCase& c = GetParam();
  RenameList list;
  Fill(list, c.before);
  // The braces build the options in the order mode, start, digits, step, text1, text2.
  quenlo::ApplyNumbering(list, {c.mode, c.start, c.digits, c.step, c.text1, c.text2});
  EXPECT_EQ(NewNames(list), c.after);
  EXPECT_EQ(NewExts(list), Names(c.before.size(), ".jpg"));
  ExpectOldFieldsKept(list, c.before);
}

// Each label becomes the test's name suffix, so labels must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Table, ApplyNumberingTest, testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Mode 2 appends the number to the planned name, so two passes turn "a" into "a1" and then "a11".
// Mode 4 with start 5 prepends, giving "5a11". Modes 1 and 3 discard the planned name, so a second
// pass gives the same result as the first.
TEST(NumberingTest, ModesTwoAndFourBuildOnThePlannedNameWhileOneAndThreeReplaceIt) {
  RenameList list;
  Fill(list, {"a", "b"});
  for (int pass = 0; pass < 2; ++pass) quenlo::ApplyNumbering(list, {2, 1, 1, 1, "", ""});
  EXPECT_EQ(NewNames(list), (Names{"a11", "b22"}));
  quenlo::ApplyNumbering(list, {4, 5, 1, 1, "", ""});
  EXPECT_EQ(NewNames(list), (Names{"5a11", "6b22"}));
  for (const int mode : {1, 3}) {
    for (int pass = 0; pass < 2; ++pass) quenlo::ApplyNumbering(list, {mode, 1, 1, 1, "n", "n"});
    EXPECT_EQ(NewNames(list), mode == 1 ? (Names{"n1", "n2"}) : (Names{"1n", "2n"}));
  }
}

// Entry 1 is selected, yet all three entries are numbered, and the selection is still there
// afterwards.
TEST(NumberingTest, SelectionPlaysNoPart) {
  RenameList list;
  Fill(list, kThree);
  list.SetSelected(1, true);
  quenlo::ApplyNumbering(list, {1, 1, 1, 1, "", ""});
  EXPECT_EQ(NewNames(list), (Names{"1", "2", "3"}));
  EXPECT_TRUE(list.IsSelected(1));
  EXPECT_EQ(list.SelectedCount(), 1u);
}

// An empty planned name still gets both texts, giving "new__v2".
TEST(ApplyPrefixSuffixTest, PutsTheTextsAroundThePlannedName) {
  RenameList list;
  Fill(list, {"photo", "照片", ""});
  quenlo::ApplyPrefixSuffix(list, {"new_", "_v2"});
  EXPECT_EQ(NewNames(list), (Names{"new_photo_v2", "new_照片_v2", "new__v2"}));
  EXPECT_EQ(NewExts(list), Names(3, ".jpg"));
  ExpectOldFieldsKept(list, {"photo", "照片", ""});
}

// An empty prefix or suffix adds nothing, so the all-empty call leaves the name as it was.
TEST(ApplyPrefixSuffixTest, EitherTextAloneAddsOnlyItself) {
  RenameList list;
  Fill(list, {"photo"});
  quenlo::ApplyPrefixSuffix(list, {"a b", ""});
  EXPECT_EQ(NewNames(list), (Names{"a bphoto"}));
  quenlo::ApplyPrefixSuffix(list, {"", "_s"});
  EXPECT_EQ(NewNames(list), (Names{"a bphoto_s"}));
  quenlo::ApplyPrefixSuffix(list, {"", ""});
  EXPECT_EQ(NewNames(list), (Names{"a bphoto_s"}));
}

TEST(ApplyPrefixSuffixTest, RepeatingAccumulates) {
  RenameList list;
  Fill(list, {"photo"});
  quenlo::ApplyPrefixSuffix(list, {"x", ""});
  quenlo::ApplyPrefixSuffix(list, {"x", ""});
  EXPECT_EQ(NewNames(list), (Names{"xxphoto"}));
}

// The extension is stored exactly as typed: "txt" gets no dot added, and the ".png" preset on
// entry 1 is overwritten like any other.
TEST(ApplyNewExtTest, EveryEntryGetsTheExtensionAsGiven) {
  for (const char* ext : {".txt", "", "txt", " .a b. ", ".tar.gz"}) {
    SCOPED_TRACE(ext);
    RenameList list;
    Fill(list, {"photo", "b"});
    list.EntryAt(1).NewExt = ".png";
    quenlo::ApplyNewExt(list, {ext});
    EXPECT_EQ(NewExts(list), Names(2, ext));
    EXPECT_EQ(NewNames(list), (Names{"photo", "b"}));
    ExpectOldFieldsKept(list, {"photo", "b"});
  }
}

// A folder's entry goes through every rule as a file's does, by its whole
// name: a dot in it starts no extension. Only the rules of the extension
// leave it without one.
TEST(FolderEntryRulesTest, EveryRuleWorksOnTheWholeNameAndNoneGivesAnExtension) {
  const struct {
    const char* label;
    std::function<void(RenameList&)> apply;
    std::pair<std::string, std::string> file, folder;  // planned name and extension afterwards
  } cases[] = {
      {"numbering",
       [](RenameList& l) {
         // AddPaths splits the file at its last dot, into "track.live" and ".flac", while the
         // folder keeps "Album.2020" whole with an empty extension.
         quenlo::ApplyNumbering(l, {1, 1, 2, 1, "x_", ""});
       },
       {"x_01", ".flac"},
       {"x_02", ""}},
      {"prefix_suffix",
       [](RenameList& l) {
         quenlo::ApplyPrefixSuffix(l, {"[", "]"});
       },
       {"[track.live]", ".flac"},
       {"[Album.2020]", ""}},
      {"new_extension",
       [](RenameList& l) { quenlo::ApplyNewExt(l, {".mp3"}); },
       {"track.live", ".mp3"},
       {"Album.2020", ""}},
      {"replace",
       [](RenameList& l) {
         // With ignore-case on, "L" also matches the lower-case l in both names.
         quenlo::ApplyReplace(l, {"L", "_", true});
       },
       {"track._ive", ".flac"},
       {"A_bum.2020", ""}},
      {"letter_case",
       [](RenameList& l) { quenlo::ApplyLetterCase(l, {true}); },
       {"TRACK.LIVE", ".flac"},
       {"ALBUM.2020", ""}},
      {"regular_expression",
       [](RenameList& l) {
         // The fourth option selects regular expressions; the pattern takes the last dot and the
         // word after it.
         quenlo::ApplyReplace(l, {"\\.(\\w+)$", "-$1", false, true});
       },
       {"track-live", ".flac"},
       {"Album-2020", ""}},
      {"insert_at_the_end",
       [](RenameList& l) { quenlo::ApplyInsertDelete(l, {.text = "!", .position = 0, .fromEnd = true}); },
       {"track.live!", ".flac"},
       {"Album.2020!", ""}},
      {"manual_name",
       [](RenameList& l) {
         // A manual name is given as the entry's index and the full typed text. For the file, the
         // text is split at its last dot; for the folder it stays whole.
         quenlo::ApplyManualName(l, {0, "Best.Of.ogg"});
         quenlo::ApplyManualName(l, {1, "Best.Of.ogg"});
       },
       {"Best.Of", ".ogg"},
       {"Best.Of.ogg", ""}},
      {"reset",
       [](RenameList& l) {
         quenlo::ApplyNewExt(l, {".x"});
         quenlo::ApplyPrefixSuffix(l, {"p", ""});
         // Resetting undoes the earlier extension and prefix, restoring the names and extensions
         // read from the paths.
         quenlo::ResetNewNames(l);
       },
       {"track.live", ".flac"},
       {"Album.2020", ""}},
      // "中文" in GBK bytes, as an archive from a Chinese Windows leaves it.
      {"garbled_repair",
       [](RenameList& l) {
         // Both entries get the same bytes as their planned name, so the repair must give the file
         // and the folder the same name, with the folder still getting no extension.
         for (std::size_t i = 0; i < l.Count(); ++i) l.EntryAt(i).NewName = "\xD6\xD0\xCE\xC4";
         quenlo::ApplyGarbledRepair(l, {quenlo::SourceEncoding::Gbk, true, true});
       },
       {"中文", ".flac"},
       {"中文", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh list for each case keeps one rule's result from feeding into the next case.
    RenameList list;
    // The bool marks whether the path is a folder.
    list.AddPaths({{"/music/track.live.flac", false}, {"/music/Album.2020", true}});
    c.apply(list);
    EXPECT_EQ(std::pair(list.EntryAt(0).NewName, list.EntryAt(0).NewExt), c.file);
    EXPECT_EQ(std::pair(list.EntryAt(1).NewName, list.EntryAt(1).NewExt), c.folder);
  }
}

// A rule never gives an entry a planned name that is no file name: a name
// holding "/" would move the file into another folder. Such an entry keeps
// the planned name it had; the others take the rule's result.
struct NoFileNameCase {
  const char* label;
  std::function<void(RenameList&)> rule;
  std::vector<std::pair<std::string, std::string>> before;  // planned name and extension per entry
  std::vector<std::pair<std::string, std::string>> after;
};

void PrintTo(const NoFileNameCase& c, std::ostream* os) { *os << c.label; }

using quenlo::ApplyNewExt;
using quenlo::ApplyNumbering;
using quenlo::ApplyPrefixSuffix;
using quenlo::ApplyReplace;

// The whole result is judged, name plus extension. With prefix ".", an entry with an empty name
// and extension "." would become "..", so it is kept, while ".x" becomes "..x" and is taken.
// Replacing "x" by "." turns "x" plus "." into "..", which is kept, but "xx" plus "." gives "...",
// which is taken.
const NoFileNameCase kNoFileNameCases[] = {
    {"NumberingText",
     [](RenameList& l) {
       // The text contains "/", so the only entry keeps "a".
       ApplyNumbering(l, {1, 1, 3, 1, "2024/05/", ""});
     },
     {{"a", ".jpg"}},
     {{"a", ".jpg"}}},
    {"NumberingTextAfter",
     [](RenameList& l) {
       ApplyNumbering(l, {3, 1, 1, 1, "", "/x"});
     },
     {{"a", ".jpg"}},
     {{"a", ".jpg"}}},
    {"Prefix",
     [](RenameList& l) {
       ApplyPrefixSuffix(l, {"../", ""});
     },
     {{"a", ".jpg"}},
     {{"a", ".jpg"}}},
    {"Suffix",
     [](RenameList& l) {
       ApplyPrefixSuffix(l, {"", "/"});
     },
     {{"a", ".jpg"}},
     {{"a", ".jpg"}}},
    {"PrefixMakingDotDot",
     [](RenameList& l) {
       ApplyPrefixSuffix(l, {".", ""});
     },
     {{"", "."}, {"", ".x"}},
     {{"", "."}, {".", ".x"}}},
    {"NewExtWithSlash", [](RenameList& l) { ApplyNewExt(l, {"./x"}); }, {{"a", ".jpg"}}, {{"a", ".jpg"}}},
    {"NewExtMakingDot",
     [](RenameList& l) { ApplyNewExt(l, {"."}); },
     {{"", ".profile"}, {"a", ".jpg"}},
     {{"", ".profile"}, {"a", "."}}},
    {"NewExtMakingNothing",
     [](RenameList& l) { ApplyNewExt(l, {""}); },
     {{"", ".profile"}, {"a", ".jpg"}},
     {{"", ".profile"}, {"a", ""}}},
    {"ReplacementWithParentFolder",
     [](RenameList& l) {
       // Only the IMG entry would get "/", so it keeps its name; the DSC entry has no match and is
       // unchanged anyway.
       ApplyReplace(l, {"IMG_", "../", false});
     },
     {{"IMG_0001", ".JPG"}, {"DSC_0002", ".JPG"}},
     {{"IMG_0001", ".JPG"}, {"DSC_0002", ".JPG"}}},
    {"ReplacementLeavingNothing",
     [](RenameList& l) {
       ApplyReplace(l, {"x", "", false});
     },
     {{"x", ""}, {"x", ".txt"}},
     {{"x", ""}, {"", ".txt"}}},
    {"ReplacementMakingDotDot",
     [](RenameList& l) {
       ApplyReplace(l, {"x", ".", false});
     },
     {{"x", "."}, {"xx", "."}},
     {{"x", "."}, {"..", "."}}},
};

class NoFileNameTest : public testing::TestWithParam<NoFileNameCase> {};

TEST_P(NoFileNameTest, TheEntryKeepsItsPlannedName) {
  const NoFileNameCase& c = GetParam();
  RenameList list;
  // Entries get an empty status and the location "/a/"; only the planned name and extension vary
  // between cases.
  for (const auto& [name, ext] : c.before) list.Append({"old", ".old", name, ext, {}, quenlo::SharedText("/a/")});
  c.rule(list);
  std::vector<std::pair<std::string, std::string>> after;
  for (std::size_t i = 0; i < list.Count(); ++i) after.emplace_back(list.EntryAt(i).NewName, list.EntryAt(i).NewExt);
  EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, NoFileNameTest, testing::ValuesIn(kNoFileNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
