#include "core/list/PlanConflicts.h"

#include <optional>
#include <string_view>
#include <utility>

#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"
#include "core/list/PathKey.h"
#include "core/list/RunOrder.h"
#include "core/util/ProbeTable.h"

namespace quenlo {

namespace {

// A mark per entry: one of the values below, or a conflict with another row,
// that row's position times two, plus one when a listed file holds the path.
// (No list comes near the two thousand million rows where they would meet.)
constexpr std::uint32_t kUnchecked = 0xFFFFFFFF;  // the list leaves the path free; the disk is not asked yet
constexpr std::uint32_t kClear = 0xFFFFFFFE;
constexpr std::uint32_t kOnDisk = 0xFFFFFFFD;
constexpr std::uint32_t kNoFileName = 0xFFFFFFFC;
constexpr std::uint32_t kListedBit = 1;

template <class T>
using BigVector = std::vector<T, HugePageAllocator<T>>;

// A big array of numbers that is written before it is read, so it is not
// cleared first.
template <class T>
class Scratch {
 public:
  explicit Scratch(std::size_t size) : size_(size), data_(HugePageAllocator<T>().allocate(size)) {}
  ~Scratch() { HugePageAllocator<T>().deallocate(data_, size_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  std::size_t size_;
  T* data_;
};

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Numbers the distinct new paths of a list in the order they are first met,
// and finds the number of a path among them. A slot of the table holds the
// upper half of the path's hash and its number plus one; each number
// remembers the first entry with that new path.
class NewPaths {
 public:
  NewPaths(const RenameList& list, std::size_t paths) : list_(list), table_(paths) { first_.reserve(paths); }

  // For every entry in [0, count) for which take(pos) holds, in order, hands
  // give(pos, number) the number of its old or new path, whose hash is
  // hashes[pos]: kNone for an old path that is no new one; a new path met for
  // the first time gets the next number.
  template <class Take, class Give>
  void Number(std::size_t count, bool isNew, const Scratch<std::uint64_t>& hashes, Take take, Give give) {
    std::size_t pos = 0;
    VisitPrefetched(
        table_,
        [&]() -> std::optional<std::pair<std::size_t, std::uint64_t>> {
          while (pos < count && !take(pos)) ++pos;
          if (pos == count) return std::nullopt;
          const std::size_t at = pos++;
          return std::pair{at, hashes[at]};
        },
        [&](std::size_t at, std::uint64_t hash) { give(at, Find(at, isNew, hash)); });
  }

  std::size_t Count() const { return first_.size(); }

 private:
  PathKey PathOf(std::size_t pos, bool isNew) const {
    const RenameEntry& e = list_.EntryAt(pos);
    return isNew ? PathKey::NewOf(e) : PathKey::OldOf(e);
  }

  std::uint32_t Find(std::size_t pos, bool isNew, std::uint64_t hash) {
    const PathKey path = PathOf(pos, isNew);
    const std::uint64_t tag = hash & ~std::uint64_t{0xFFFFFFFF};
    const auto same = [&](std::uint64_t slot) {
      return (slot & ~std::uint64_t{0xFFFFFFFF}) == tag &&
             path == PathOf(first_[static_cast<std::uint32_t>(slot - 1)], true);
    };
    const std::uint64_t* slot = isNew ? &table_.FindOrPut(hash, same,
                                                          [&] {
                                                            first_.push_back(static_cast<std::uint32_t>(pos));
                                                            return tag | first_.size();
                                                          })
                                      : table_.Find(hash, same);
    return slot ? static_cast<std::uint32_t>(*slot - 1) : kNone;
  }

  const RenameList& list_;
  ProbeTable<std::uint64_t> table_;
  BigVector<std::uint32_t> first_;
};

}  // namespace

void PlanConflicts::Recheck(const RenameList& list) {
  const std::size_t count = list.Count();
  marks_.assign(count, kClear);

  // Only a path that some entry plans to take can make a conflict: the new
  // paths are numbered, and an old path counts only when it is one of them.
  // An entry whose planned name is its old one keeps its path. The entries
  // are read once, for both hashes; every array is filled before it is read.
  // An entry whose planned name is no file name stays too: the run refuses it.
  Scratch<std::uint32_t> newId(count), oldId(count);
  Scratch<std::uint64_t> newHash(count), oldHash(count);
  std::size_t moving = 0;
  PathHasher hasher;  // hashes the folder of a run of entries in one folder once
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    oldHash[pos] = hasher.Old(e);
    newId[pos] = kNone;
    if (e.NewName == e.OldName && e.NewExt == e.OldExt) continue;
    if (PlannedNameFault(e.NewName, e.NewExt) != NameFault::None) {
      marks_[pos] = kNoFileName;
      continue;
    }
    newHash[pos] = hasher.New(e);
    newId[pos] = 0;
    ++moving;
  }
  if (moving == 0) return;
  NewPaths paths(list, moving);
  paths.Number(
      count, true, newHash, [&](std::size_t pos) { return newId[pos] != kNone; },
      [&](std::size_t pos, std::uint32_t id) { newId[pos] = id; });

  // Who has each of those paths while the run goes on: entry << 1 for a file
  // still at its old path, entry << 1 | 1 for one that arrived at its new
  // path; and whether a listed file had it before the run.
  BigVector<std::uint32_t> holder(paths.Count(), kNone);
  BigVector<bool> listedBefore(paths.Count(), false);
  paths.Number(
      count, false, oldHash, [](std::size_t) { return true; },
      [&](std::size_t pos, std::uint32_t id) {
        oldId[pos] = id;
        if (id == kNone) return;
        holder[id] = static_cast<std::uint32_t>(pos << 1);
        listedBefore[id] = true;
      });

  const RunOrder order(list);
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t pos = order[step];
    if (newId[pos] == kNone || newId[pos] == oldId[pos]) continue;  // stays where it is: clear
    std::uint32_t& target = holder[newId[pos]];
    if (target != kNone) {
      // Taken: this entry's file stays, and so its old path stays taken.
      marks_[pos] = (target & ~kListedBit) | ((target & 1) ? 0 : kListedBit);
      continue;
    }
    if (oldId[pos] != kNone && holder[oldId[pos]] == pos << 1) holder[oldId[pos]] = kNone;
    target = static_cast<std::uint32_t>(pos << 1 | 1);
    // A path that a listed file left earlier in the run is free on disk
    // too; any other free path is looked up when the row is shown.
    marks_[pos] = listedBefore[newId[pos]] ? kClear : kUnchecked;
  }
}

Conflict PlanConflicts::At(const RenameList& list, std::size_t pos) {
  // A list changed behind the check's back shows no marks.
  if (pos >= marks_.size() || pos >= list.Count()) return {};
  std::uint32_t& mark = marks_[pos];
  if (mark == kUnchecked) {
    const RenameEntry& e = list.EntryAt(pos);
    const std::string target = e.NewFullPath();
    // On a file system that ignores letter case the new path may name the
    // file itself, which the rename rule renames; another hard link of the
    // file is another name, which it does not replace.
    // A folder has no other hard links.
    const auto itself = [&] {
      return e.IsFolder ? fs::SameFile(e.OldFullPath(), target) : fs::SameSoleName(e.OldFullPath(), target);
    };
    mark = fs::AnythingAt(target) && !itself() ? kOnDisk : kClear;
  }
  switch (mark) {
    case kUnchecked:
    case kClear: return {};
    case kOnDisk: return {ConflictKind::ExistingFile, 0};
    case kNoFileName: {
      const RenameEntry& e = list.EntryAt(pos);
      return {ConflictKind::NoFileName, 0, PlannedNameFault(e.NewName, e.NewExt)};
    }
    default:
      return {(mark & kListedBit) ? ConflictKind::ListedFile : ConflictKind::SameNewPath, std::size_t{mark >> 1}};
  }
}

bool PlanConflicts::AsksTheDisk(std::size_t pos) const { return pos < marks_.size() && marks_[pos] == kUnchecked; }

PlanConflicts::Count PlanConflicts::CountConflicts(const RenameList& list, std::size_t diskLimit) {
  const std::size_t count = std::min(marks_.size(), list.Count());
  const std::size_t unchecked =
      static_cast<std::size_t>(std::count(marks_.begin(), marks_.begin() + count, kUnchecked));
  Count result;
  result.complete = unchecked <= diskLimit;
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (result.complete && marks_[pos] == kUnchecked) At(list, pos);
    result.conflicts += marks_[pos] != kClear && marks_[pos] != kUnchecked;
  }
  return result;
}

std::string ConflictReason(const Conflict& conflict, std::string_view otherName) {
  const auto quoted = [otherName] { return "“" + std::string(otherName) + "”"; };
  switch (conflict.kind) {
    case ConflictKind::None: return {};
    case ConflictKind::SameNewPath: return "与" + quoted() + "的新文件名相同";
    case ConflictKind::ListedFile: return "目标位置已被" + quoted() + "占用";
    case ConflictKind::ExistingFile: return "目标位置已有同名文件";
    case ConflictKind::NoFileName: return NameFaultReason(conflict.fault);
  }
  return {};
}

}  // namespace quenlo
