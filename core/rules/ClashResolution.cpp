#include "core/rules/ClashResolution.h"

#include <bit>
#include <cerrno>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"
#include "core/list/PlanConflicts.h"
#include "core/list/PlannedName.h"
#include "core/list/RunOrder.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

bool IsClash(ConflictKind kind) {
  return kind == ConflictKind::SameNewPath || kind == ConflictKind::ListedFile || kind == ConflictKind::ExistingFile;
}

// The paths that entries get in the run, by a 64-bit hash of each, in an
// open-addressing table (0 marks an empty slot). A number is skipped when its
// path's hash is here; two paths with one hash only cost a number that was
// free.
class PlannedPaths {
 public:
  // The planned paths of the entries for which take(pos) holds. The hashes
  // are taken first and the table's slots fetched some paths ahead, so that
  // the memory of a big table is waited for by many paths at once.
  template <class Take>
  PlannedPaths(const RenameList& list, Take take) {
    std::vector<std::uint64_t> hashes;
    for (std::size_t pos = 0; pos < list.Count(); ++pos) {
      const RenameEntry& e = list.EntryAt(pos);
      if (take(pos)) hashes.push_back(Hash(e.Location.view(), e.NewName, e.NewExt));
    }
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, hashes.size() * 2 + 64)), 0);
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      if (i + kAhead < hashes.size()) __builtin_prefetch(&slots_[hashes[i + kAhead] & Mask()]);
      Place(hashes[i]);
    }
    used_ = hashes.size();
  }

  void Add(std::string_view folder, std::string_view name, std::string_view ext) {
    if (++used_ * 2 > slots_.size()) Grow();
    Place(Hash(folder, name, ext));
  }

  bool Holds(std::string_view folder, std::string_view name, std::string_view ext) {
    const std::uint64_t hash = Hash(folder, name, ext);
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      if (slots_[i] == hash) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  std::size_t Mask() const { return slots_.size() - 1; }

  std::uint64_t Hash(std::string_view folder, std::string_view name, std::string_view ext) {
    path_.assign(folder).append(name).append(ext);
    const std::uint64_t hash = std::hash<std::string_view>()(path_);
    return hash == 0 ? 1 : hash;
  }

  void Place(std::uint64_t hash) {
    std::size_t i = hash & Mask();
    while (slots_[i] != 0 && slots_[i] != hash) i = (i + 1) & Mask();
    slots_[i] = hash;
  }

  void Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    for (const std::uint64_t hash : old)
      if (hash != 0) Place(hash);
  }

  std::vector<std::uint64_t> slots_;
  std::size_t used_ = 0;
  std::string path_;
};

// What is on disk in the list's folders. A folder that many paths are asked
// about is listed once; for the others each path is looked up on its own.
// Names are compared with the ASCII letters folded, so that a file system that
// ignores letter case is never taken for empty where it is not: a name found
// is then looked up for certain.
class DiskNames {
 public:
  // Counts a question to come about a path in folder.
  void Expect(std::string_view folder) { ++folders_[folder].expected; }

  // False when nothing is at folder + name for certain; true when something
  // may be.
  bool MayHold(std::string_view folder, std::string_view name) {
    Folder& f = folders_[folder];
    if (!f.read) Read(folder, f);
    if (f.missing) return false;
    return !f.listed || f.names.contains(Folded(name));
  }

 private:
  // Listing a folder costs about as much as looking up this many paths in it.
  static constexpr std::size_t kListFrom = 32;

  struct Folder {
    std::size_t expected = 0;
    bool read = false;
    bool listed = false;
    bool missing = false;
    std::unordered_set<std::string> names;  // folded
  };

  static std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = AsciiLower(c);
    return folded;
  }

  static void Read(std::string_view folder, Folder& f) {
    f.read = true;
    if (f.expected < kListFrom) return;
    const int error =
        fs::ForEachName(std::string(folder), [&](std::string_view name) { f.names.insert(Folded(name)); });
    f.listed = error == 0;
    // A folder that is not there holds nothing; one that cannot be read is
    // asked path by path.
    f.missing = error == ENOENT || error == ENOTDIR;
    if (!f.listed) f.names.clear();
  }

  std::unordered_map<std::string_view, Folder> folders_;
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

  // The clashes the list itself makes, and for the paths it leaves free, the
  // disk's, folder by folder.
  DiskNames disk;
  std::vector<bool> clashing(count, false);
  for (std::size_t pos = 0; pos < count; ++pos) {
    // Either asks the disk now, or tries numbers later.
    const bool asks = conflicts.AsksTheDisk(pos);
    if (!asks) clashing[pos] = IsClash(conflicts.At(list, pos).kind);
    if (asks || clashing[pos]) disk.Expect(list.EntryAt(pos).Location.view());
  }
  std::size_t clashes = 0;
  std::string name;
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (conflicts.AsksTheDisk(pos)) {
      const RenameEntry& e = list.EntryAt(pos);
      name.assign(e.NewName).append(e.NewExt);
      clashing[pos] = disk.MayHold(e.Location.view(), name) && IsClash(conflicts.At(list, pos).kind);
    }
    clashes += clashing[pos];
  }
  ClashResolution outcome;
  if (clashes == 0) return outcome;

  // A number's path must be no entry's old path (the list knows those) and
  // no path an entry gets: the planned path of every entry that moves and
  // does not clash, and the numbered ones.
  PlannedPaths planned(list, [&](std::size_t pos) {
    const RenameEntry& e = list.EntryAt(pos);
    return !clashing[pos] && (e.NewName != e.OldName || e.NewExt != e.OldExt);
  });

  const RunOrder order(list);
  std::string numbered, path;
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
      if (!own) {
        name.assign(numbered).append(e.NewExt);
        path.assign(folder).append(name);
        if (list.IsListed(path) || planned.Holds(folder, numbered, e.NewExt)) continue;
        if (disk.MayHold(folder, name) && fs::AnythingAt(path)) continue;
      }
      planned.Add(folder, numbered, e.NewExt);
      e.NewName.swap(numbered);
      ++outcome.numbered;
      break;
    }
  }
  return outcome;
}

}  // namespace quenlo
