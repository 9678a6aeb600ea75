#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/list/RenameList.h"
#include "core/rules/RegexReplace.h"
#include "support/ChildProcess.h"

using namespace quenlo;

namespace {

struct RegexCase {
  const char* label;
  std::string text;
  std::string pattern;
  std::string replacement;
  bool ignoreCase;
  std::string expected;  // the text itself when nothing matches
};

void PrintTo(const RegexCase& c, std::ostream* os) { *os << c.label; }

const RegexCase kRegexCases[] = {
    {"numbered_group", "IMG_0001", "IMG_(\\d+)", "照片$1", false, "照片0001"},
    {"groups_swapped", "2024-05-01 旅行", "(\\d{4})-(\\d\\d)-(\\d\\d)", "$3.$2.$1", false, "01.05.2024 旅行"},
    {"whole_match_and_digit_after_group", "ab", "(a)b", "[$0]$10", false, "[ab]a0"},
    {"named_groups", "2024-05 trip", "(?<year>\\d{4})-(?<month>\\d\\d)", "${month}月${year}年", false,
     "05月2024年 trip"},
    {"group_number_in_braces", "x7", "x(\\d)", "${1}0", false, "70"},
    {"group_that_took_no_part_is_empty", "b", "(a)?b", "[$1]", false, "[]"},
    {"escaped_dollar_and_backslash", "12", "(\\d+)", "\\$$1\\\\", false, "$12\\"},
    {"backslash_at_the_end_stands_for_itself", "a", "a", "b\\", false, "b\\"},
    {"every_match_replaced", "a1b22c333", "\\d+", "#", false, "a#b#c#"},
    {"empty_matches_between_characters", "abc", "x*", "-", false, "-a-b-c-"},
    {"empty_match_at_start", "名字", "^", "新", false, "新名字"},
    {"empty_match_at_end", "名字", "$", "_1", false, "名字_1"},
    {"ignoring_case", "Img_1 IMG_2", "img_(\\d)", "p$1", true, "p1 p2"},
    {"exact_case", "Img_1 img_2", "img_(\\d)", "p$1", false, "Img_1 p2"},
    {"ignoring_case_beyond_ascii", "ФОТО_1", "фото", "photo", true, "photo_1"},
    {"fansub_name_in_one_step", "[字幕组] 名字 - 01 [1080p]",
     "^\\[[^\\]]*\\]\\s*(.+?)\\s*-\\s*(\\d+)\\s*\\[[^\\]]*\\]$", "$1 $2", false, "名字 01"},
    {"no_match_keeps_the_text", "photo", "\\d", "x", false, "photo"},
    {"empty_expression_matches_nothing", "photo", "", "x", false, "photo"},
    // Bytes of no valid UTF-8 outside the match are kept byte for byte.
    {"invalid_bytes_around_a_match",
     "\xFF"
     "IMG_1"
     "\x80",
     "IMG_(\\d)", "照片$1", false,
     "\xFF"
     "照片1"
     "\x80"},
};

class RegexReplacerTest : public testing::TestWithParam<RegexCase> {};

TEST_P(RegexReplacerTest, ReplacesEveryMatch) {
  const RegexCase& c = GetParam();
  RegexReplacer replacer(c.pattern, c.replacement, c.ignoreCase);
  std::string out = "untouched";
  const bool matched = replacer.Replace(c.text, out);
  EXPECT_EQ(matched, c.expected != c.text);
  EXPECT_EQ(matched ? out : c.text, c.expected);
  if (!matched) {
    EXPECT_EQ(out, "untouched");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegexReplacerTest, testing::ValuesIn(kRegexCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct RefusedCase {
  const char* label;
  std::string pattern;
  std::string replacement;
  RegexError::Part part;
  std::size_t position;
  std::string words;  // part of the message
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

const RefusedCase kRefusedCases[] = {
    {"open_paren", "(abc", "", RegexError::Part::Pattern, 4, "U_REGEX_MISMATCHED_PAREN"},
    {"stray_close_paren", "a)b", "", RegexError::Part::Pattern, 2,
     "括号不配对（U_REGEX_MISMATCHED_PAREN），位置：第 2 个字符处"},
    {"open_bracket", "[a", "", RegexError::Part::Pattern, 2, "缺少“]”（U_REGEX_MISSING_CLOSE_BRACKET）"},
    {"position_counts_characters", "照片(", "", RegexError::Part::Pattern, 3, "第 3 个字符处"},
    {"emoji_is_one_character", "😀[a", "", RegexError::Part::Pattern, 3, "第 3 个字符处"},
    {"position_on_a_later_line", "a\n(b", "", RegexError::Part::Pattern, 4, "第 4 个字符处"},
    {"bounds_reversed", "a{2,1}", "", RegexError::Part::Pattern, 6, "U_REGEX_MAX_LT_MIN"},
    {"dollar_without_group", "(a)", "照$", RegexError::Part::Replacement, 2, "第 2 个字符“$”后面应是组号"},
    {"dollar_before_a_letter", "(a)", "$x", RegexError::Part::Replacement, 1, "\\$"},
    {"empty_braces", "(a)", "${}", RegexError::Part::Replacement, 1, "组号"},
    {"group_beyond_the_expression", "(a)", "x$2", RegexError::Part::Replacement, 2, "没有第 2 组"},
    {"huge_group_number", "(a)", "${99999999999}", RegexError::Part::Replacement, 1, "没有第"},
    {"unknown_group_name", "(?<year>a)", "${month}", RegexError::Part::Replacement, 1, "没有名为“month”的组"},
};

class RegexRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RegexRefusedTest, NamesTheReasonAndThePlace) {
  const RefusedCase& c = GetParam();
  try {
    RegexReplacer replacer(c.pattern, c.replacement, false);
    FAIL() << "accepted";
  } catch (const RegexError& error) {
    EXPECT_EQ(error.part, c.part);
    EXPECT_EQ(error.position, c.position);
    EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegexRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.label); });

void Fill(RenameList& list, const std::vector<std::string>& names, const std::string& ext = ".jpg") {
  for (const std::string& name : names) list.Append({name, ".old", name, ext, "失败", SharedText("/photos/")});
}

std::vector<std::string> NewNames(const RenameList& list) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.EntryAt(i).NewName);
  return names;
}

TEST(ApplyRegexReplaceTest, ChangesThePlannedNamesOnlyAndReportsProgress) {
  RenameList list;
  Fill(list, {"IMG_1", "DSC_2", "img_3"});
  std::vector<std::size_t> reported;
  const std::size_t kept =
      ApplyReplace(list, {"img_(\\d)", "照片$1", true, true}, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        reported.push_back(done);
      }).Kept;
  EXPECT_EQ(kept, 0u);
  EXPECT_EQ(NewNames(list), (std::vector<std::string>{"照片1", "DSC_2", "照片3"}));
  EXPECT_EQ(reported, std::vector<std::size_t>{0});
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const RenameEntry& e = list.EntryAt(i);
    EXPECT_EQ(e.NewExt, ".jpg");
    EXPECT_EQ(e.OldName + e.OldExt + e.Status + e.Location.str(), e.OldName + ".old失败/photos/");
  }
}

// A result that is empty, holds "/" or a NUL, makes no name with the
// extension or no longer fits in a file name leaves that entry as it was; the
// other entries change, and the count tells how many were left.
TEST(ApplyRegexReplaceTest, KeepsEveryEntryWhoseResultIsNoName) {
  struct Case {
    const char* label;
    std::string name, ext, pattern, replacement;
  };
  const Case cases[] = {
      {"empty", "照片", ".jpg", "^.*$", ""},
      {"separator", "a-b", ".jpg", "-", "/"},
      {"nul", "a-b", ".jpg", "-", std::string("\0", 1)},
      {"dot_without_extension", "x", "", "x", "."},
      {"too_long", std::string(250, 'f'), ".jpg", "^(f+)$", "$1$1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RenameList list;
    Fill(list, {c.name}, c.ext);
    EXPECT_EQ(ApplyReplace(list, {c.pattern, c.replacement, false, true}).Kept, 1u);
    EXPECT_EQ(list.EntryAt(0).NewName, c.name);
  }
  RenameList list;
  Fill(list, {"a-b", "c-d", "ok", "x"});
  EXPECT_EQ(ApplyReplace(list, {"^a.*|^c.*|k", "", false, true}).Kept, 2u);  // "x" has no match: not counted
  EXPECT_EQ(NewNames(list), (std::vector<std::string>{"a-b", "c-d", "o", "x"}));
}

// Runs a rule in a child process that answers 0 when it ended as expect says,
// so that a rule that would run for minutes without its limits fails at the
// deadline instead of holding the test up until the runner's limit.
int WithinDeadline(const std::function<bool()>& expect) {
  return WaitChild(StartChild([&] { return expect() ? 0 : 1; }), std::chrono::seconds(20));
}

// The rule's end by a runaway match: a RegexError of matching that names the
// reason, with no name changed.
bool StoppedWith(RenameList& list, const ReplaceOptions& options, const char* reason) {
  const std::vector<std::string> before = NewNames(list);
  try {
    ApplyReplace(list, options);
  } catch (const RegexError& error) {
    EXPECT_EQ(error.part, RegexError::Part::Matching);
    EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("没有修改任何文件名"), std::string::npos);
    return error.part == RegexError::Part::Matching && std::string(error.what()).find(reason) != std::string::npos &&
           NewNames(list) == before;
  }
  return false;
}

// The whole list is worked out first, so a runaway on a later name leaves the
// earlier ones as they were too.
TEST(ApplyRegexReplaceTest, RunawayExpressionStopsAndChangesNothing) {
  struct Runaway {
    const char* pattern;
    std::string name;
    const char* reason;
  };
  const Runaway cases[] = {
      {"^IMG|(a+)+$", std::string(60, 'a') + "b", "U_REGEX_TIME_OUT"},
      {"^IMG|(?:a|b)*c", std::string(100000, 'a'), "U_REGEX_STACK_OVERFLOW"},
  };
  for (const Runaway& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(WithinDeadline([&] {
                RenameList list;
                Fill(list, {"IMG_1", c.name, "IMG_2"});
                return StoppedWith(list, {c.pattern, "x", false, true}, c.reason);
              }),
              0);
  }
}

// Each name alone stays within the limit of one name, but the names together
// would keep the person waiting for a minute: the rule as a whole stops.
TEST(ApplyRegexReplaceTest, TheRuleAsAWholeStopsAtItsTimeLimit) {
  EXPECT_EQ(WithinDeadline([] {
              RenameList list;
              std::vector<std::string> names(2000, std::string(27, 'a'));
              Fill(list, names);
              return StoppedWith(list, {"(a|aa)+c", "x", false, true}, "U_REGEX_TIME_OUT");
            }),
            0);
}

// A replacement that would make each name megabytes long stops building it
// once it is too long for a file name; the entries keep their names.
TEST(ApplyRegexReplaceTest, ANameStopsGrowingOnceItIsTooLong) {
  EXPECT_EQ(WithinDeadline([] {
              RenameList list;
              Fill(list, std::vector<std::string>(2000, std::string(200, 'a')), "");
              std::string replacement;
              for (int i = 0; i < 50000; ++i) replacement += "$0";
              const RuleOutcome outcome = ApplyReplace(list, {"a+", replacement, false, true});
              return outcome.Kept == 2000 && NewNames(list)[0] == std::string(200, 'a');
            }),
            0);
}

}  // namespace
