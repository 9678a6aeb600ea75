#include "core/rules/NameRule.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "core/list/PlannedName.h"
#include "core/util/HugePageAllocator.h"
#include "core/util/ParallelWork.h"

namespace quenlo {

namespace {

RuleOutcome Blank(const EntryRule& rule) {
  RuleOutcome outcome;
  outcome.Counts = rule.Counts;
  return outcome;
}

// Calls work for the steps of positions 0 to count - 1, telling progress and
// asking stop before each; false when stop ended it.
template <class Work>
bool InSteps(std::size_t count, std::size_t stepSize, const Progress& progress, const StopRequest& stop, Work work) {
  const std::size_t size = std::max<std::size_t>(stepSize, 1);
  for (std::size_t begin = 0; begin < count; begin += size) {
    if (progress) progress(begin, count);
    if (stop && stop()) return false;
    work(begin, std::min(begin + size, count));
  }
  return true;
}

// Runs work(run, tally, begin, end) over every entry: on every core for a
// Parallel rule, each chunk with a namer of its own, and the tallies summed
// into outcome. False when stop ended it.
template <class Work>
bool OverEveryEntry(std::size_t count, const EntryRule& rule, const Progress& progress, const StopRequest& stop,
                    RuleOutcome& outcome, Work work) {
  if (!rule.Parallel) {
    const std::unique_ptr<NamerRun> run = rule.MakeNamer();
    return InSteps(count, rule.StepSize, progress, stop,
                   [&](std::size_t begin, std::size_t end) { work(*run, outcome, begin, end); });
  }
  std::mutex tallyLock;
  return ForEachInParallel(
      count,
      [&](std::size_t begin, std::size_t end) {
        const std::unique_ptr<NamerRun> run = rule.MakeNamer();
        RuleOutcome tally = Blank(rule);
        work(*run, tally, begin, end);
        const std::lock_guard<std::mutex> lock(tallyLock);
        outcome += tally;
      },
      progress, stop);
}

}  // namespace

namespace rule_loop {

bool Passes(NameCheck check, std::string_view name, std::string_view ext) {
  return check == NameCheck::Sound ? IsSoundRuleResult(name, ext) : PlannedNameFault(name, ext) == NameFault::None;
}

}  // namespace rule_loop

void RuleCount::AddItem(std::size_t pos, std::string_view item) {
  const auto same = std::find_if(Items.begin(), Items.end(), [&](const auto& met) { return met.second == item; });
  if (same != Items.end()) {
    if (same->first <= pos) return;
    Items.erase(same);
  }
  const auto later = std::find_if(Items.begin(), Items.end(), [&](const auto& met) { return met.first > pos; });
  Items.emplace(later, pos, std::string(item));
}

RuleOutcome& RuleOutcome::operator+=(const RuleOutcome& other) {
  Kept += other.Kept;
  Unreadable += other.Unreadable;
  Stopped = Stopped || other.Stopped;
  if (Counts.size() < other.Counts.size()) Counts.resize(other.Counts.size());
  for (std::size_t i = 0; i < other.Counts.size(); ++i) {
    if (Counts[i].Words.empty()) Counts[i].Words = other.Counts[i].Words;
    Counts[i].Count += other.Counts[i].Count;
    Counts[i].KeptReason = Counts[i].KeptReason || other.Counts[i].KeptReason;
    for (const auto& [pos, item] : other.Counts[i].Items) Counts[i].AddItem(pos, item);
  }
  return *this;
}

namespace {

// Huge pages where the room is large: a plan over a million names that
// changes them all then takes a few dozen page faults, not tens of thousands.
using NameRoom = HugePageAllocator<NameAndExt>;

const NameAndExt kNoName;

// The large room a plan gave up last, kept for the next one: a preview plans
// the same list again at every change of a rule's options, and fresh room
// costs the kernel's zeroing of it each time. Small rooms (the rows a preview
// shows first) come and go through the allocator as usual.
class SpareRoom {
 public:
  ~SpareRoom() { Free(room_, size_); }

  // Room for at least count names: the spare one when it fits and is not
  // much larger.
  NameAndExt* Take(std::size_t count, std::size_t& size) {
    if (IsLarge(count)) {
      const std::lock_guard<std::mutex> lock(lock_);
      if (room_ && size_ >= count && size_ / 2 <= count) {
        size = std::exchange(size_, 0);
        return std::exchange(room_, nullptr);
      }
    }
    size = count;
    return count ? NameRoom().allocate(count) : nullptr;
  }

  void GiveBack(NameAndExt* room, std::size_t size) {
    if (IsLarge(size)) {
      const std::lock_guard<std::mutex> lock(lock_);
      std::swap(room, room_);
      std::swap(size, size_);
    }
    Free(room, size);
  }

 private:
  static bool IsLarge(std::size_t count) { return count * sizeof(NameAndExt) >= NameRoom::kHugePage; }
  static void Free(NameAndExt* room, std::size_t size) {
    if (room) NameRoom().deallocate(room, size);
  }

  std::mutex lock_;
  NameAndExt* room_ = nullptr;
  std::size_t size_ = 0;
};

SpareRoom& Spare() {
  static SpareRoom spare;
  return spare;
}

}  // namespace

RulePlan::RulePlan(std::size_t first, std::size_t count)
    : first_(first), count_(count), names_(Spare().Take(count, room_)), states_(count, kUnbuilt) {}

RulePlan::RulePlan(RulePlan&& other) noexcept
    : Outcome(std::move(other.Outcome)),
      first_(other.first_),
      count_(std::exchange(other.count_, 0)),
      names_(std::exchange(other.names_, nullptr)),
      room_(std::exchange(other.room_, 0)),
      states_(std::move(other.states_)) {}

RulePlan& RulePlan::operator=(RulePlan&& other) noexcept {
  if (this != &other) {
    Release();
    Outcome = std::move(other.Outcome);
    first_ = other.first_;
    count_ = std::exchange(other.count_, 0);
    names_ = std::exchange(other.names_, nullptr);
    room_ = std::exchange(other.room_, 0);
    states_ = std::move(other.states_);
  }
  return *this;
}

RulePlan::~RulePlan() { Release(); }

void RulePlan::Release() noexcept {
  if (!names_) return;
  for (std::size_t i = 0; i < count_; ++i)
    if (states_[i] != kUnbuilt) std::destroy_at(names_ + i);
  Spare().GiveBack(std::exchange(names_, nullptr), room_);
}

NameAndExt& RulePlan::Built(std::size_t pos) {
  char& state = states_[pos - first_];
  if (state == kUnbuilt) {
    std::construct_at(names_ + (pos - first_));
    state = kBuilt;
  }
  return names_[pos - first_];
}

const NameAndExt& RulePlan::At(std::size_t pos) const {
  return states_[pos - first_] == kUnbuilt ? kNoName : names_[pos - first_];
}

NameAndExt& RulePlan::At(std::size_t pos) { return Built(pos); }

RulePlan PlanRule(const RenameList& list, const StartNames& start, const EntryRule& rule, const Progress& progress,
                  const StopRequest& stop) {
  RulePlan plan(0, list.Count());
  plan.Outcome = Blank(rule);
  const bool finished = OverEveryEntry(list.Count(), rule, progress, stop, plan.Outcome,
                                       [&](NamerRun& run, RuleOutcome& tally, std::size_t begin, std::size_t end) {
                                         run.Plan(list, start, rule.Check, begin, end, plan, tally);
                                       });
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
  rule.MakeNamer()->Plan(list, start, rule.Check, begin, end, plan, plan.Outcome);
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
  if (stop || rule.AllOrNothing || rule.Finish) {
    RulePlan plan = PlanRule(list, StartNames(list), rule, progress, stop);
    CommitPlan(list, plan);
    return std::move(plan.Outcome);
  }
  // Nothing ends this rule part-way, and each entry's name is computed from
  // its own alone: the list changes as the loop goes.
  RuleOutcome outcome = Blank(rule);
  OverEveryEntry(list.Count(), rule, progress, {}, outcome,
                 [&](NamerRun& run, RuleOutcome& tally, std::size_t begin, std::size_t end) {
                   run.Apply(list, rule.Check, begin, end, tally);
                 });
  return outcome;
}

}  // namespace quenlo
