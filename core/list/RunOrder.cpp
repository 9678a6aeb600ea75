#include "core/list/RunOrder.h"

#include <algorithm>
#include <optional>

#include "core/text/Text.h"

namespace quenlo {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// A folder's path without its trailing separator: the form in which a folder's
// entry names it (Location + OldName + OldExt).
std::string_view WithoutTrailingSeparator(std::string_view folder) {
  if (folder.size() > 1 && folder.back() == kPathSeparator) folder.remove_suffix(1);
  return folder;
}

// The folder that holds path: path up to its last separator, without it.
std::string_view Parent(std::string_view path) {
  const std::size_t sep = path.rfind(kPathSeparator);
  return sep == std::string_view::npos || sep == 0 ? std::string_view() : path.substr(0, sep);
}

// For every entry, the position of the nearest folder entry that holds it,
// at any depth, or kNone.
std::vector<std::uint32_t> NearestListedFolders(const RenameList& list) {
  const std::size_t count = list.Count();
  std::vector<std::string> paths;  // of the folder entries
  std::vector<std::uint32_t> positions;
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (!list.EntryAt(pos).IsFolder) continue;
    paths.push_back(list.EntryAt(pos).OldFullPath());
    positions.push_back(static_cast<std::uint32_t>(pos));
  }
  std::unordered_map<std::string_view, std::uint32_t> folderAt;
  for (std::size_t i = 0; i < paths.size(); ++i) folderAt.emplace(paths[i], positions[i]);

  // Entries of one folder share one Location text, so the answer is kept per
  // text; neighbours mostly share it, so the last one is tried first.
  std::unordered_map<const std::string*, std::uint32_t> byLocation;
  const std::string* lastLocation = nullptr;
  std::uint32_t lastAnswer = kNone;
  std::vector<std::uint32_t> nearest(count);
  for (std::size_t pos = 0; pos < count; ++pos) {
    const std::string* location = &list.EntryAt(pos).Location.str();
    if (location != lastLocation) {
      auto [it, isNew] = byLocation.try_emplace(location, kNone);
      if (isNew) {
        for (std::string_view folder = WithoutTrailingSeparator(*location); !folder.empty(); folder = Parent(folder)) {
          if (const auto found = folderAt.find(folder); found != folderAt.end()) {
            it->second = found->second;
            break;
          }
        }
      }
      lastLocation = location;
      lastAnswer = it->second;
    }
    nearest[pos] = lastAnswer;
  }
  return nearest;
}

}  // namespace

std::vector<std::uint32_t> TargetHolders(const RenameList& list) {
  const std::size_t count = list.Count();
  std::vector<std::uint32_t> holders(count, kNoHolder);
  std::string target;  // one buffer for every planned path
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    if ((e.NewName == e.OldName && e.NewExt == e.OldExt) || PlannedNameFault(e.NewName, e.NewExt) != NameFault::None)
      continue;
    ((target = e.Location.view()) += e.NewName) += e.NewExt;
    const std::size_t holder = list.PositionOf(target);
    if (holder != RenameList::kNotListed && holder != pos) holders[pos] = static_cast<std::uint32_t>(holder);
  }
  return holders;
}

// Plays the run's waits: each entry goes once its turn has come (from the
// bottom row up), every entry inside it went (for a folder), and the file on
// its planned path left that path.
class RunOrder::Schedule {
 public:
  Schedule(const RenameList& list, const std::vector<std::uint32_t>& holders, std::vector<std::uint64_t>& order)
      : holders_(holders),
        parent_(NearestListedFolders(list)),
        count_(list.Count()),
        insideLeft_(count_, 0),
        planners_(count_, 0),
        firstWaiter_(count_, kNone),
        nextWaiter_(count_, kNone),
        state_(count_, kWaiting),
        turnCame_(count_, false),
        holderGone_(count_, false),
        order_(order) {
    for (const std::uint32_t p : parent_)
      if (p != kNone) ++insideLeft_[p];
    // Each file's waiters, from the bottom row up.
    for (std::size_t pos = 0; pos < count_; ++pos) {
      const std::uint32_t holder = holders_[pos];
      if (holder == kNoHolder) continue;
      nextWaiter_[pos] = firstWaiter_[holder];
      firstWaiter_[holder] = static_cast<std::uint32_t>(pos);
      ++planners_[holder];
    }
    order_.reserve(count_ + 8);
  }

  void Play() {
    for (std::size_t pos = count_; pos-- > 0;) {
      turnCame_[pos] = true;
      TakeIfReady(static_cast<std::uint32_t>(pos));
    }
    // Rings, looked for from the bottom row up. Taking a ring inside a folder
    // readies the folder, which may be in a ring itself: rounds go on while
    // rings are taken.
    for (bool took = true; took;) {
      took = false;
      std::vector<std::uint8_t> seen(count_, kUnseen);
      for (std::size_t pos = count_; pos-- > 0;) took |= TakeRingThrough(static_cast<std::uint32_t>(pos), seen);
    }
    // What is left waits for a ring that cannot be taken, or for what waits
    // for one: it goes at the end, from the bottom row up, where the run finds
    // its path taken; each folder still after what it holds.
    for (std::size_t pos = 0; pos < count_; ++pos) holderGone_[pos] = true;
    for (std::size_t pos = count_; pos-- > 0;) TakeIfReady(static_cast<std::uint32_t>(pos));
  }

 private:
  enum : std::uint8_t { kWaiting, kAtTemporary, kTaken };
  enum : std::uint8_t { kUnseen, kOnPath, kDone };

  bool Ready(std::uint32_t pos) const {
    return state_[pos] != kTaken && turnCame_[pos] && insideLeft_[pos] == 0 &&
           (holders_[pos] == kNoHolder || holderGone_[pos]);
  }

  void Emit(std::uint32_t pos, StepKind kind) {
    order_.push_back(std::uint64_t{pos} | std::uint64_t{static_cast<std::uint8_t>(kind)} << kKindShift);
  }

  // Takes pos when it is ready, and then, depth first, everything that waited
  // for it only: the entries planning its old path, then its folder.
  void TakeIfReady(std::uint32_t first) {
    std::vector<std::uint32_t>& ready = stack_;
    ready.assign(1, first);
    while (!ready.empty()) {
      const std::uint32_t pos = ready.back();
      ready.pop_back();
      if (!Ready(pos)) continue;
      const bool fromTemporary = state_[pos] == kAtTemporary;
      Emit(pos, fromTemporary ? StepKind::FromTemporary : StepKind::Rename);
      state_[pos] = kTaken;
      if (parent_[pos] != kNone && --insideLeft_[parent_[pos]] == 0) ready.push_back(parent_[pos]);
      if (!fromTemporary) FreeOldPath(pos, ready);
    }
  }

  // The file of pos has left its old path: its waiters may go, the lowest
  // first (pushed last).
  void FreeOldPath(std::uint32_t pos, std::vector<std::uint32_t>& ready) {
    const std::size_t mark = ready.size();
    for (std::uint32_t w = firstWaiter_[pos]; w != kNone; w = nextWaiter_[w]) {
      holderGone_[w] = true;
      ready.push_back(w);
    }
    std::reverse(ready.begin() + static_cast<std::ptrdiff_t>(mark), ready.end());
  }

  // When pos lies on a ring of entries that wait for each other and the ring
  // can be taken, takes it through a temporary name for its lowest member.
  bool TakeRingThrough(std::uint32_t start, std::vector<std::uint8_t>& seen) {
    // Follows the holders from start; an entry met twice on the way closes a ring.
    std::vector<std::uint32_t> path;
    std::uint32_t pos = start;
    while (pos != kNoHolder && state_[pos] == kWaiting && seen[pos] == kUnseen) {
      seen[pos] = kOnPath;
      path.push_back(pos);
      pos = holders_[pos];
    }
    const bool ring = pos != kNoHolder && state_[pos] == kWaiting && seen[pos] == kOnPath;
    for (const std::uint32_t p : path) seen[p] = kDone;
    if (!ring) return false;
    const auto first = std::find(path.begin(), path.end(), pos);
    const std::vector<std::uint32_t> members(first, path.end());
    // Each name of the ring planned by one member only, and every member
    // ready but for the name it plans.
    for (const std::uint32_t m : members)
      if (planners_[m] != 1 || !turnCame_[m] || insideLeft_[m] != 0) return false;
    const std::uint32_t lowest = *std::max_element(members.begin(), members.end());
    Emit(lowest, StepKind::ToTemporary);
    state_[lowest] = kAtTemporary;
    stack_.clear();
    FreeOldPath(lowest, stack_);
    std::vector<std::uint32_t> released = stack_;
    for (auto it = released.rbegin(); it != released.rend(); ++it) TakeIfReady(*it);
    return true;
  }

  const std::vector<std::uint32_t>& holders_;
  const std::vector<std::uint32_t> parent_;
  const std::size_t count_;
  std::vector<std::uint32_t> insideLeft_;  // per folder: the entries directly inside it not taken yet
  std::vector<std::uint32_t> planners_;    // per entry: how many entries plan its old path
  std::vector<std::uint32_t> firstWaiter_, nextWaiter_;
  std::vector<std::uint8_t> state_;
  std::vector<bool> turnCame_;
  std::vector<bool> holderGone_;  // the file on the entry's planned path has left it
  std::vector<std::uint32_t> stack_;
  std::vector<std::uint64_t>& order_;
};

RunOrder::RunOrder(const RenameList& list) : RunOrder(list, TargetHolders(list)) {}

RunOrder::RunOrder(const RenameList& list, const std::vector<std::uint32_t>& holders) : count_(list.Count()) {
  bool waits = std::any_of(holders.begin(), holders.end(), [](std::uint32_t h) { return h != kNoHolder; });
  for (std::size_t pos = 0; pos < count_ && !waits; ++pos) waits = list.EntryAt(pos).IsFolder;
  if (!waits) return;  // simply from the bottom up
  Schedule(list, holders, order_).Play();
}

void FolderMoves::Add(std::string oldPath, std::string newName) {
  newNames_.insert_or_assign(std::move(oldPath), std::move(newName));
}

void FolderMoves::Relocate(RenameList& list) const {
  if (newNames_.empty()) return;
  // Entries of one folder share one Location text: each text is worked out
  // once, and its entries share the new one. The old text is kept alive with
  // it, so that its address names no other text while this runs.
  struct Move {
    SharedText before;
    std::optional<SharedText> after;
  };
  std::unordered_map<const std::string*, Move> moved;
  list.RelocateWhere([&](const RenameEntry& entry) -> const SharedText* {
    const std::string& location = entry.Location.str();
    auto [it, isNew] = moved.try_emplace(&location, Move{entry.Location, std::nullopt});
    if (isNew) {
      // Every rename changed only its folder's own name, and a folder went
      // after the folders inside it: so each component is looked up by the
      // path the folders above it had before the run.
      std::string relocated;
      bool changed = false;
      std::size_t end = 0;
      for (std::size_t start = 0; (end = location.find(kPathSeparator, start + 1)) != std::string::npos; start = end) {
        const std::string_view before = std::string_view(location).substr(0, end);
        if (const auto found = newNames_.find(before); found != newNames_.end()) {
          relocated += kPathSeparator;
          relocated += found->second;
          changed = true;
        } else {
          relocated += std::string_view(location).substr(start, end - start);
        }
      }
      if (changed) it->second.after = SharedText(relocated + kPathSeparator);
    }
    return it->second.after ? &*it->second.after : nullptr;
  });
}

}  // namespace quenlo
