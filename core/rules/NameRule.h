#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/list/RenameList.h"
#include "core/util/Progress.h"

namespace quenlo {

// The shape every name rule shares. A rule is computed entry by entry from
// the planned names the entries have when it starts ("compute the name"); a
// result replaces an entry's planned name only when it passes the rule's check
// ("check it"), and the entries whose result failed it are counted ("count
// what was kept"). One loop does this for every rule, so that the live
// preview, a saved 方案 and the dialog's 确定 compute names the same way.

// A further count that a rule tells after its work, in its own words with %1
// for the number ("%1 个按拍摄时间").
struct RuleCount {
  std::string Words;
  std::size_t Count = 0;
  // A count of entries that kept their names for a reason of the rule's own:
  // told on a line of its own among the other reasons.
  bool KeptReason = false;
  // What the count is about, for %2 ("的字符（%2）"): each item once, with the
  // position of the first entry it was met in, so that it is told in list
  // order however the work was shared.
  std::vector<std::pair<std::size_t, std::string>> Items = {};

  // Adds item, met at the entry at pos.
  void AddItem(std::size_t pos, std::string_view item);
};

// What a rule did to a list, for the report after it.
struct RuleOutcome {
  std::size_t Kept = 0;        // results that were no name for the entry: it kept its planned name
  std::size_t Unreadable = 0;  // entries whose file gave nothing to name it by: they kept theirs too
  bool Stopped = false;        // stopped on request before the end: no entry changed
  std::vector<RuleCount> Counts;

  // Adds the counts of other, whose Counts are the same rule's in the same order.
  RuleOutcome& operator+=(const RuleOutcome& other);
};

// A planned name and extension.
struct NameAndExt {
  std::string Name;
  std::string Ext;
};

// The planned names a rule computes from: the list's own, or, while a
// preview has changed the list, those it held before.
class StartNames {
 public:
  explicit StartNames(const RenameList& list) : list_(list) {}
  // saved: the planned name of every entry of list, by position.
  StartNames(const RenameList& list, const std::vector<NameAndExt>& saved) : list_(list), saved_(&saved) {}

  std::string_view Name(std::size_t pos) const { return saved_ ? (*saved_)[pos].Name : list_.EntryAt(pos).NewName; }
  std::string_view Ext(std::size_t pos) const { return saved_ ? (*saved_)[pos].Ext : list_.EntryAt(pos).NewExt; }

 private:
  const RenameList& list_;
  const std::vector<NameAndExt>* saved_ = nullptr;
};

// What a namer did with one entry.
enum class Renamed {
  No,          // the rule leaves the entry as it is
  Name,        // out.Name is its new planned name; its extension stays
  Ext,         // out.Ext is its new planned extension; its name stays
  NameAndExt,  // out.Name and out.Ext are its new planned name and extension
};

// Which results a rule lets replace a planned name.
enum class NameCheck {
  NoFault,  // any name a file can have in its folder (PlannedNameFault)
  Sound,    // only a sound one (IsSoundRuleResult): not empty and not too long either
};

class RulePlan;

// Runs one rule's namer over runs of entries; one thread uses it at a time.
class NamerRun {
 public:
  virtual ~NamerRun() = default;
  // Works out the entries at positions begin to end - 1 from start, into plan.
  virtual void Plan(const RenameList& list, const StartNames& start, NameCheck check, std::size_t begin,
                    std::size_t end, RulePlan& plan, RuleOutcome& tally) = 0;
  // Works them out from their own planned names and gives each its result at
  // once.
  virtual void Apply(RenameList& list, NameCheck check, std::size_t begin, std::size_t end, RuleOutcome& tally) = 0;
};

// A name rule as the shared loop runs it, made from the rule's options.
struct EntryRule {
  // Makes the rule's namer, through Namers; may throw when the options cannot
  // be used. A Parallel rule makes one per chunk of entries, so its namers
  // share what is costly to make.
  std::function<std::unique_ptr<NamerRun>()> MakeNamer;
  NameCheck Check = NameCheck::Sound;
  // Namers may run on several threads at once, each its own.
  bool Parallel = false;
  // A namer may throw part-way (a regular expression's limits): the list must
  // then stay as it was, so every name is worked out before any changes.
  bool AllOrNothing = false;
  // The rule takes a while over many names (it reads files, matches
  // expressions, converts text): worth showing its progress, with a way to
  // stop it.
  bool Lengthy = false;
  // Entries between two reports of progress and two asks whether to stop: 1
  // for a rule that reads a file per entry.
  std::size_t StepSize = 256;
  // The counts the rule reports, at 0, with their words.
  std::vector<RuleCount> Counts;
  // After every entry has its result: what looks at the whole list (the date
  // rule numbers the entries that would get one name). May change plan and
  // count into outcome.
  std::function<void(const RenameList& list, const StartNames& start, RulePlan& plan, RuleOutcome& outcome)> Finish;
};

// The new planned names a rule gives the entries at positions First() to
// First() + Count() - 1 of a list, before the list changes. It builds a name
// only for an entry the rule changes: room for the others is reserved, never
// touched, so a plan over a million entries costs what its changes cost.
class RulePlan {
 public:
  RulePlan(std::size_t first, std::size_t count);
  RulePlan(RulePlan&& other) noexcept;
  RulePlan& operator=(RulePlan&& other) noexcept;
  ~RulePlan();

  std::size_t First() const { return first_; }
  std::size_t Count() const { return count_; }
  bool Changes(std::size_t pos) const { return states_[pos - first_] == kChanges; }
  // The entry's new planned name where Changes(pos) (after CommitPlan, the
  // name it had); empty for an entry the rule leaves.
  const NameAndExt& At(std::size_t pos) const;
  NameAndExt& At(std::size_t pos);
  // Takes name (leaving it empty); entries at distinct positions may be set
  // from several threads at once.
  void Set(std::size_t pos, NameAndExt& name) {
    NameAndExt& slot = Built(pos);
    slot.Name.swap(name.Name);
    slot.Ext.swap(name.Ext);
    name.Name.clear();
    states_[pos - first_] = kChanges;
  }
  void Drop(std::size_t pos) {
    if (Changes(pos)) states_[pos - first_] = kBuilt;
  }

  RuleOutcome Outcome;

 private:
  // Not vector<bool>: threads set neighbouring entries.
  enum State : char { kUnbuilt, kBuilt, kChanges };

  NameAndExt& Built(std::size_t pos);
  void Release() noexcept;

  std::size_t first_;
  std::size_t count_;
  NameAndExt* names_;  // room for room_ names, built where states_ says so
  std::size_t room_;
  std::vector<char> states_;
};

// Works out the rule for every entry of list from start, with its Finish.
// Stopped on request, the plan changes nothing and its outcome says so.
// Progress and stop are told and asked on the calling thread.
RulePlan PlanRule(const RenameList& list, const StartNames& start, const EntryRule& rule, const Progress& progress = {},
                  const StopRequest& stop = {});

// Works out the rule for the entries at positions begin to end - 1 alone, on
// the calling thread and without the rule's Finish: what a preview shows
// first.
RulePlan PlanRows(const RenameList& list, const StartNames& start, const EntryRule& rule, std::size_t begin,
                  std::size_t end);

// Gives the entries the plan changes their new names, swapping them in: the
// plan is left with the names they had.
void CommitPlan(RenameList& list, RulePlan& plan);

// Applies the rule to every entry of list: PlanRule then CommitPlan, or in
// one pass where nothing can end it part-way.
RuleOutcome ApplyRule(RenameList& list, const EntryRule& rule, const Progress& progress = {},
                      const StopRequest& stop = {});

// The shared loop and the namer's side of it. A namer is a callable
//
//   Renamed namer(const RenameEntry& entry, std::size_t pos, std::string_view name,
//                 std::string_view ext, NameAndExt& out, RuleOutcome& tally);
//
// that computes the new planned name of one entry into out: from name and ext
// (its planned name as the rule starts: never from the entry's own NewName
// and NewExt, which a preview may have changed) and from what else the entry
// says of its file (its old path, whether it is a folder). It may count into
// tally what its rule reports (Unreadable, Counts). Namers(makeNamer) makes
// EntryRule::MakeNamer of a function that makes such a namer.

namespace rule_loop {

bool Passes(NameCheck check, std::string_view name, std::string_view ext);

// Computes the name of each entry from begin to end - 1, checks it, and hands
// each result that passes to take(pos, result, renamed, name, ext); counts the
// others into tally. A result equal to the planned name is always taken.
template <class Namer, class Take>
void NameEach(Namer& namer, NameCheck check, const RenameList& list, const StartNames& start, std::size_t begin,
              std::size_t end, RuleOutcome& tally, NameAndExt& result, Take take) {
  for (std::size_t pos = begin; pos < end; ++pos) {
    const std::string_view name = start.Name(pos);
    const std::string_view ext = start.Ext(pos);
    const Renamed renamed = namer(list.EntryAt(pos), pos, name, ext, result, tally);
    if (renamed == Renamed::No) continue;
    const std::string_view newName = renamed == Renamed::Ext ? name : std::string_view(result.Name);
    const std::string_view newExt = renamed == Renamed::Name ? ext : std::string_view(result.Ext);
    if (Passes(check, newName, newExt) || (newName == name && newExt == ext))
      take(pos, result, renamed, name, ext);
    else
      ++tally.Kept;
  }
}

template <class Namer>
class NamerRunOf final : public NamerRun {
 public:
  explicit NamerRunOf(Namer namer) : namer_(std::move(namer)) {}

  void Plan(const RenameList& list, const StartNames& start, NameCheck check, std::size_t begin, std::size_t end,
            RulePlan& plan, RuleOutcome& tally) override {
    NameEach(
        namer_, check, list, start, begin, end, tally, result_,
        [&plan](std::size_t pos, NameAndExt& result, Renamed renamed, std::string_view name, std::string_view ext) {
          if (renamed == Renamed::Ext) result.Name.assign(name);
          if (renamed == Renamed::Name) result.Ext.assign(ext);
          plan.Set(pos, result);
        });
  }

  void Apply(RenameList& list, NameCheck check, std::size_t begin, std::size_t end, RuleOutcome& tally) override {
    // The namer reads the entries' own names, and is done with them before
    // its result is swapped in; the old name's room serves the next result.
    NameEach(namer_, check, list, StartNames(list), begin, end, tally, result_,
             [&list](std::size_t pos, NameAndExt& result, Renamed renamed, std::string_view, std::string_view) {
               RenameEntry& entry = list.EntryAt(pos);
               if (renamed != Renamed::Ext) entry.NewName.swap(result.Name);
               if (renamed != Renamed::Name) entry.NewExt.swap(result.Ext);
             });
  }

 private:
  Namer namer_;
  NameAndExt result_;
};

}  // namespace rule_loop

template <class MakeNamer>
std::function<std::unique_ptr<NamerRun>()> Namers(MakeNamer makeNamer) {
  return [makeNamer]() -> std::unique_ptr<NamerRun> {
    auto namer = makeNamer();
    return std::make_unique<rule_loop::NamerRunOf<decltype(namer)>>(std::move(namer));
  };
}

}  // namespace quenlo
