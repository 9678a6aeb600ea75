#include "core/rules/ClashResolution.h"

#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/list/PlanConflicts.h"
#include "core/list/PlannedName.h"
#include "core/list/RunOrder.h"

namespace quenlo {

namespace {

bool IsClash(ConflictKind kind) {
  return kind == ConflictKind::SameNewPath || kind == ConflictKind::ListedFile || kind == ConflictKind::ExistingFile;
}

// The paths the list holds or plans, by a 64-bit hash of each: a number is
// skipped when its path's hash is here. Two paths with one hash only cost a
// number that was free.
class TakenPaths {
 public:
  void Add(std::string_view folder, std::string_view name, std::string_view ext) {
    hashes_.insert(Hash(folder, name, ext));
  }
  bool Holds(std::string_view folder, std::string_view name, std::string_view ext) {
    return hashes_.contains(Hash(folder, name, ext));
  }
  void Reserve(std::size_t count) { hashes_.reserve(count); }

 private:
  std::size_t Hash(std::string_view folder, std::string_view name, std::string_view ext) {
    path_.assign(folder).append(name).append(ext);
    return std::hash<std::string_view>()(path_);
  }

  std::unordered_set<std::size_t> hashes_;
  std::string path_;
};

}  // namespace

std::string ClashSuffixText(ClashSuffix suffix, std::size_t n) {
  const std::string number = std::to_string(n);
  switch (suffix) {
    case ClashSuffix::Underscore: return "_" + number;
    case ClashSuffix::Parenthesized: return " (" + number + ")";
    case ClashSuffix::Hyphen: return "-" + number;
    case ClashSuffix::FullWidthParenthesized: return "（" + number + "）";
  }
  return number;
}

ClashResolution ResolveClashes(RenameList& list, ClashSuffix suffix) {
  const std::size_t count = list.Count();
  PlanConflicts conflicts;
  conflicts.Recheck(list);
  std::vector<bool> clashing(count, false);
  std::size_t clashes = 0;
  for (std::size_t pos = 0; pos < count; ++pos) clashes += clashing[pos] = IsClash(conflicts.At(list, pos).kind);
  ClashResolution outcome;
  if (clashes == 0) return outcome;

  // Every old path, and the planned path of every entry that gets it.
  TakenPaths taken;
  taken.Reserve(2 * count);
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    taken.Add(e.Location.view(), e.OldName, e.OldExt);
    if (!clashing[pos]) taken.Add(e.Location.view(), e.NewName, e.NewExt);
  }

  const RunOrder order(list);
  std::string numbered;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t pos = order[step];
    if (!clashing[pos]) continue;
    RenameEntry& e = list.EntryAt(pos);
    const std::string_view folder = e.Location.view();
    for (std::size_t n = 1;; ++n) {
      numbered.assign(e.NewName).append(ClashSuffixText(suffix, n));
      if (!IsSoundRuleResult(numbered, e.NewExt)) {
        ++outcome.kept;
        break;
      }
      // Its own old path is free for it: the file simply stays.
      const bool own = numbered == e.OldName && e.NewExt == e.OldExt;
      if (!own && (taken.Holds(folder, numbered, e.NewExt) ||
                   fs::AnythingAt(std::string(folder).append(numbered).append(e.NewExt))))
        continue;
      taken.Add(folder, numbered, e.NewExt);
      e.NewName.swap(numbered);
      ++outcome.numbered;
      break;
    }
  }
  return outcome;
}

}  // namespace quenlo
