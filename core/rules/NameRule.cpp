#include "core/rules/NameRule.h"

#include <mutex>

#include "core/list/PlannedName.h"
#include "core/util/ParallelWork.h"

namespace quenlo {

namespace {

bool Passes(NameCheck check, const NameAndExt& result) {
  return check == NameCheck::Sound ? IsSoundRuleResult(result.Name, result.Ext)
                                   : PlannedNameFault(result.Name, result.Ext) == NameFault::None;
}

// The shared loop: computes the name of each entry from begin to end - 1,
// checks it, and hands each result that passes the check to take(pos,
// result); counts the others into tally.
template <class Take>
void NameEach(const RenameList& list, const StartNames& start, const EntryRule& rule, EntryNamer& namer,
              std::size_t begin, std::size_t end, RuleOutcome& tally, Take take) {
  NameAndExt result;
  for (std::size_t pos = begin; pos < end; ++pos) {
    const std::string_view name = start.Name(pos);
    const std::string_view ext = start.Ext(pos);
    result.Ext.assign(ext);
    if (!namer(list.EntryAt(pos), pos, name, ext, result, tally)) continue;
    // The name the entry has is always one it may keep, whatever the check.
    const bool same = result.Name == name && result.Ext == ext;
    if (same || Passes(rule.Check, result))
      take(pos, result);
    else
      ++tally.Kept;
  }
}

RuleOutcome Blank(const EntryRule& rule) {
  RuleOutcome outcome;
  outcome.Counts = rule.Counts;
  return outcome;
}

// Calls work for the steps of positions 0 to count - 1, telling progress and
// asking stop before each; false when stop ended it.
template <class Work>
bool InSteps(std::size_t count, std::size_t stepSize, const Progress& progress, const StopRequest& stop, Work work) {
  const std::size_t size = stepSize == 0 ? 1 : stepSize;
  for (std::size_t begin = 0; begin < count; begin += size) {
    if (progress) progress(begin, count);
    if (stop && stop()) return false;
    work(begin, std::min(begin + size, count));
  }
  return true;
}

}  // namespace

RuleOutcome& RuleOutcome::operator+=(const RuleOutcome& other) {
  Kept += other.Kept;
  Unreadable += other.Unreadable;
  Stopped = Stopped || other.Stopped;
  if (Counts.size() < other.Counts.size()) Counts.resize(other.Counts.size());
  for (std::size_t i = 0; i < other.Counts.size(); ++i) {
    if (Counts[i].Words.empty()) Counts[i].Words = other.Counts[i].Words;
    Counts[i].Count += other.Counts[i].Count;
  }
  return *this;
}

void RulePlan::Set(std::size_t pos, const NameAndExt& name) {
  NameAndExt& slot = names_[pos - first_];
  slot.Name.assign(name.Name);
  slot.Ext.assign(name.Ext);
  changes_[pos - first_] = 1;
}

RulePlan PlanRule(const RenameList& list, const StartNames& start, const EntryRule& rule, const Progress& progress,
                  const StopRequest& stop) {
  const std::size_t count = list.Count();
  RulePlan plan(0, count);
  plan.Outcome = Blank(rule);
  const auto set = [&plan](std::size_t pos, const NameAndExt& result) { plan.Set(pos, result); };
  bool finished = true;
  if (rule.Parallel) {
    std::mutex tallyLock;
    finished = ForEachInParallel(
        count,
        [&](std::size_t begin, std::size_t end) {
          EntryNamer namer = rule.MakeNamer();
          RuleOutcome tally = Blank(rule);
          NameEach(list, start, rule, namer, begin, end, tally, set);
          const std::lock_guard<std::mutex> lock(tallyLock);
          plan.Outcome += tally;
        },
        progress, stop);
  } else {
    EntryNamer namer = rule.MakeNamer();
    finished = InSteps(count, rule.StepSize, progress, stop, [&](std::size_t begin, std::size_t end) {
      NameEach(list, start, rule, namer, begin, end, plan.Outcome, set);
    });
  }
  if (!finished) {
    RulePlan stopped(0, 0);
    stopped.Outcome.Stopped = true;
    return stopped;
  }
  if (rule.Finish) rule.Finish(list, start, plan, plan.Outcome);
  return plan;
}

RulePlan PlanRows(const RenameList& list, const StartNames& start, const EntryRule& rule, std::size_t begin,
                  std::size_t end) {
  RulePlan plan(begin, end - begin);
  plan.Outcome = Blank(rule);
  EntryNamer namer = rule.MakeNamer();
  NameEach(list, start, rule, namer, begin, end, plan.Outcome,
           [&plan](std::size_t pos, const NameAndExt& result) { plan.Set(pos, result); });
  return plan;
}

void CommitPlan(RenameList& list, RulePlan& plan) {
  const std::size_t end = plan.First() + plan.Count();
  for (std::size_t pos = plan.First(); pos < end; ++pos) {
    if (!plan.Changes(pos)) continue;
    RenameEntry& entry = list.EntryAt(pos);
    NameAndExt& name = plan.At(pos);
    entry.NewName.swap(name.Name);
    entry.NewExt.swap(name.Ext);
  }
}

RuleOutcome ApplyRule(RenameList& list, const EntryRule& rule, const Progress& progress, const StopRequest& stop) {
  const StartNames start(list);
  if (stop || rule.Parallel || rule.AllOrNothing || rule.Finish) {
    RulePlan plan = PlanRule(list, start, rule, progress, stop);
    CommitPlan(list, plan);
    return std::move(plan.Outcome);
  }
  // Nothing ends this rule part-way, and each entry's name is computed from
  // its own alone: the list can change as the loop goes.
  RuleOutcome outcome = Blank(rule);
  EntryNamer namer = rule.MakeNamer();
  InSteps(list.Count(), rule.StepSize, progress, {}, [&](std::size_t begin, std::size_t end) {
    NameEach(list, start, rule, namer, begin, end, outcome, [&list](std::size_t pos, const NameAndExt& result) {
      RenameEntry& entry = list.EntryAt(pos);
      entry.NewName.assign(result.Name);
      entry.NewExt.assign(result.Ext);
    });
  });
  return outcome;
}

}  // namespace quenlo
