#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list/PlanConflicts.h"
#include "core/rules/ClashResolution.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

constexpr std::time_t kNow = 1273000000;

struct ClashCase {
  const char* label;
  std::vector<std::string> outside;  // files in files/ that are not listed
  RunFixture::Plans plans;           // listed files of files/, top row first, with their planned names
  ClashSuffix suffix;
  std::vector<std::string> expected;  // the planned names with their extensions afterwards
  std::size_t numbered;
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.label; }

const ClashCase kCases[] = {
    // The run goes from the bottom up: the bottom row keeps the plain name.
    {"inside_the_list",
     {},
     {{"a.jpg", "x.jpg"}, {"b.jpg", "x.jpg"}, {"c.jpg", "x.jpg"}},
     ClashSuffix::Underscore,
     {"x_2.jpg", "x_1.jpg", "x.jpg"},
     2},
    {"with_a_file_outside", {"x.jpg"}, {{"a.jpg", "x.jpg"}}, ClashSuffix::Parenthesized, {"x (1).jpg"}, 1},
    // x_1 is on disk, x_2 stays listed, x_4 is planned for another entry.
    {"numbers_already_taken",
     {"x.jpg", "x_1.jpg"},
     {{"x_2.jpg", "x_2.jpg"}, {"a.jpg", "x.jpg"}, {"b.jpg", "x_4.jpg"}},
     ClashSuffix::Underscore,
     {"x_2.jpg", "x_3.jpg", "x_4.jpg"},
     1},
    // A listed file that stays holds its name; the number goes before the extension.
    {"held_by_a_listed_file",
     {},
     {{"a.txt", "a.txt"}, {"b.txt", "a.txt"}},
     ClashSuffix::Hyphen,
     {"a.txt", "a-1.txt"},
     1},
    {"full_width_parentheses",
     {},
     {{"1", "第一集"}, {"2", "第一集"}},
     ClashSuffix::FullWidthParenthesized,
     {"第一集（1）", "第一集"},
     1},
    // Its own old name is free for an entry: the file simply stays.
    {"own_name_is_free", {"x"}, {{"x_1", "x"}}, ClashSuffix::Underscore, {"x_1"}, 1},
    {"no_clash", {}, {{"a", "b"}, {"b", "c"}}, ClashSuffix::Underscore, {"b", "c"}, 0},
};

class ClashResolutionTest : public testing::TestWithParam<ClashCase> {};

// Afterwards the check marks nothing, and the run renames every file.
TEST_P(ClashResolutionTest, NumbersTheClashesSoThatTheRunRenamesEverything) {
  RunFixture f;
  f.dir.MakeFolder("files");
  for (const std::string& name : GetParam().outside) f.dir.Touch("files/" + name, "outside");
  RenameList list;
  f.Plan(list, GetParam().plans);
  const ClashResolution outcome = ResolveClashes(list, GetParam().suffix);
  EXPECT_EQ(outcome.numbered, GetParam().numbered);
  EXPECT_EQ(outcome.kept, 0u);
  std::vector<std::string> planned;
  for (std::size_t pos = 0; pos < list.Count(); ++pos)
    planned.push_back(list.EntryAt(pos).NewName + list.EntryAt(pos).NewExt);
  EXPECT_EQ(planned, GetParam().expected);

  PlanConflicts conflicts;
  conflicts.Recheck(list);
  for (std::size_t pos = 0; pos < list.Count(); ++pos)
    EXPECT_EQ(conflicts.At(list, pos).kind, ConflictKind::None) << planned[pos];
  BatchRenameFiles(list, f.app, kNow);
  EXPECT_EQ(list.Count(), 0u);
  for (const std::string& name : GetParam().outside) EXPECT_EQ(f.Content(name), "outside");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClashResolutionTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A folder with many planned paths is listed once instead of asked path by
// path; what it holds still clashes, and a name that differs only in letter
// case is looked up for certain.
TEST(ClashResolutionTest, FindsTheFilesOfAListedFolder) {
  RunFixture f;
  f.dir.Touch("files/n5", "outside");
  f.dir.Touch("files/N7", "outside");
  RenameList list;
  for (int i = 0; i < 40; ++i) f.Plan(list, {{"o" + std::to_string(i), "n" + std::to_string(i)}});
  const ClashResolution outcome = ResolveClashes(list, ClashSuffix::Underscore);
  EXPECT_EQ(outcome.numbered, 1u);
  EXPECT_EQ(list.EntryAt(5).NewName, "n5_1");
  EXPECT_EQ(list.EntryAt(7).NewName, "n7");
  BatchRenameFiles(list, f.app, kNow);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(f.Content("n5"), "outside");
  EXPECT_EQ(f.Content("n5_1"), "o5");
}

// A listed file that is gone from the disk still holds its path for the
// check, so no number takes it.
TEST(ClashResolutionTest, ANumberSkipsThePathOfAListedFileThatIsGone) {
  RunFixture f;
  f.dir.Touch("files/x.jpg", "outside");
  RenameList list;
  f.Plan(list, {{"x_1.jpg", "x_1.jpg"}}, false);
  f.Plan(list, {{"a.jpg", "x.jpg"}});
  ResolveClashes(list, ClashSuffix::Underscore);
  EXPECT_EQ(list.EntryAt(1).NewName, "x_2");
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  EXPECT_EQ(conflicts.At(list, 1).kind, ConflictKind::None);
}

// A name that no number makes short enough stays, counted; a name that is no
// file name is left to the check.
TEST(ClashResolutionTest, KeepsWhatNoNumberMends) {
  RunFixture f;
  RenameList list;
  const std::string longName = std::string(253, 'x') + ".a";
  f.Plan(list, {{"a", longName}, {"b", longName}, {"c", "d/e"}});
  const ClashResolution outcome = ResolveClashes(list, ClashSuffix::Underscore);
  EXPECT_EQ(outcome.numbered, 0u);
  EXPECT_EQ(outcome.kept, 1u);
  EXPECT_EQ(list.EntryAt(0).NewName + list.EntryAt(0).NewExt, longName);
  EXPECT_EQ(list.EntryAt(2).NewName, "d/e");
}

}  // namespace
