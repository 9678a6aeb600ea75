#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/rules/AffixRules.h"
#include "core/rules/ChineseConversion.h"
#include "core/rules/DateTimeNaming.h"
#include "core/rules/ManualName.h"
#include "core/rules/NameRule.h"
#include "core/rules/Numbering.h"
#include "core/rules/Replacement.h"
#include "support/ListFields.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// A stop request that says yes from its calls-th ask on.
StopRequest StopAtAsk(int calls) {
  return [calls, asked = 0]() mutable { return ++asked >= calls; };
}

// Every lengthy rule, stopped (after it has worked out some names, where it
// works on one thread), leaves the whole list as it was and says that it
// stopped.
TEST(NameRuleTest, ALengthyRuleStoppedChangesNoEntry) {
  TestDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 600; ++i) files.push_back(dir.Touch("ＩＭＧ_" + std::to_string(i) + ".txt"));
  ChineseData data;
  ChineseConversionOptions halfWidth;
  halfWidth.conversion = ChineseConversion::ToHalfWidth;
  DateTimeOptions modified;
  modified.Source = TimeSource::Modified;
  const struct {
    const char* label;
    EntryRule rule;
    int stopAtAsk;  // where the first ask comes before any work is shared out among the cores
  } cases[] = {
      {"regular_expression", ReplaceRule({"(\\d)", "#$1", false, true}), 2},
      {"half_width_on_every_core", ChineseConversionRule(halfWidth, data), 1},
      {"file_time", DateTimeRule(modified), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(c.rule.Lengthy);
    RenameList list;
    list.AddFiles(files);
    const std::vector<std::string> before = Fields(list, Column::NewName);
    const RuleOutcome outcome = ApplyRule(list, c.rule, {}, StopAtAsk(c.stopAtAsk));
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_EQ(Fields(list, Column::NewName), before);
    // Not stopped, the same rule changes every name.
    EXPECT_FALSE(ApplyRule(list, c.rule).Stopped);
    EXPECT_NE(Fields(list, Column::NewName)[1], before[1]);
  }
}

// A plan is worked out from the names a preview started from, not from what
// the list shows meanwhile, and only the rows asked for are worked out.
TEST(NameRuleTest, PlansComeFromTheStartNamesAndCommitSwapsThemIn) {
  RenameList list;
  list.AddFiles({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
  std::vector<NameAndExt> saved = {{"x", ".jpg"}, {"y", ".jpg"}, {"z", ".png"}};
  const StartNames start(list, saved);
  const EntryRule rule = NumberingRule({2, 7, 1, 1, "", ""});

  RulePlan rows = PlanRows(list, start, rule, 1, 2);
  EXPECT_EQ(rows.First(), 1u);
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_EQ(rows.At(1).Name, "y8");

  RulePlan plan = PlanRule(list, start, rule);
  CommitPlan(list, plan);
  EXPECT_EQ(Fields(list, Column::NewName), (std::vector<std::string>{"x7", "y8", "z9"}));
  EXPECT_EQ(Fields(list, Column::NewExt), (std::vector<std::string>{".jpg", ".jpg", ".png"}));
  EXPECT_EQ(plan.At(0).Name, "a");  // what the entry had
}

// Whether a rule changes the name, the extension or both, a plan worked out
// from the start names ends as applying the rule at once does, and each
// part the rule leaves is the entry's own.
TEST(NameRuleTest, APlanEndsAsApplyingTheRuleAtOnceDoes) {
  const struct {
    const char* label;
    EntryRule rule;
    std::vector<std::string> names, exts;
  } cases[] = {
      {"name", NumberingRule({2, 7, 1, 1, "", ""}), {"a7", "bb8"}, {".jpg", ".png"}},
      {"extension", NewExtRule({".webp"}), {"a", "bb"}, {".webp", ".webp"}},
      {"both", ManualNameRule({1, "新.tar.gz"}), {"a", "新.tar"}, {".jpg", ".gz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RenameList applied, planned;
    applied.AddFiles({"/p/a.jpg", "/p/bb.png"});
    planned.AddFiles({"/p/a.jpg", "/p/bb.png"});
    ApplyRule(applied, c.rule);
    RulePlan plan = PlanRule(planned, StartNames(planned), c.rule);
    CommitPlan(planned, plan);
    for (const RenameList* list : {&applied, &planned}) {
      EXPECT_EQ(Fields(*list, Column::NewName), c.names);
      EXPECT_EQ(Fields(*list, Column::NewExt), c.exts);
    }
  }
}

// The counts a rule reports are summed over the threads that shared its work.
TEST(NameRuleTest, CountsOfEveryThreadAreSummed) {
  EntryRule rule;
  rule.Parallel = true;
  rule.Counts = {{"%1 个偶数", 0}};
  rule.MakeNamer = Namers([] {
    return [](const RenameEntry&, std::size_t pos, std::string_view, std::string_view, NameAndExt& out,
              RuleOutcome& tally) {
      tally.Counts[0].Count += pos % 2 == 0;
      tally.Unreadable += pos % 3 == 0;
      out.Name = pos % 5 == 0 ? "" : "n" + std::to_string(pos);  // an empty name is kept
      return Renamed::Name;
    };
  });
  RenameList list;
  std::vector<std::string> paths;
  for (int i = 0; i < 3000; ++i) paths.push_back("/p/f" + std::to_string(i));
  list.AddFiles(paths);
  const RuleOutcome outcome = ApplyRule(list, rule);
  ASSERT_EQ(outcome.Counts.size(), 1u);
  EXPECT_EQ(outcome.Counts[0].Words, "%1 个偶数");
  EXPECT_EQ(outcome.Counts[0].Count, 1500u);
  EXPECT_EQ(outcome.Unreadable, 1000u);
  EXPECT_EQ(outcome.Kept, 600u);
  EXPECT_EQ(list.EntryAt(3).NewName, "n3");
  EXPECT_EQ(list.EntryAt(5).NewName, "f5");
}

}  // namespace
