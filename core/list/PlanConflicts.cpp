#include "core/list/PlanConflicts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"
#include "core/list/RunOrder.h"
#include "core/text/Text.h"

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

// A path as the three parts an entry keeps it in: the folder, the name and the
// extension. Two paths are the same when their bytes are, wherever their
// parts split them (a planned name may hold a dot).
struct Parts {
  std::string_view part[3];

  std::size_t Size() const { return part[0].size() + part[1].size() + part[2].size(); }
};

Parts OldParts(const RenameEntry& e) { return {{e.Location.view(), e.OldName, e.OldExt}}; }
Parts NewParts(const RenameEntry& e) { return {{e.Location.view(), e.NewName, e.NewExt}}; }

bool SamePath(const Parts& a, const Parts& b) {
  if (a.Size() != b.Size()) return false;
  std::size_t i = 0, j = 0;
  std::string_view x = a.part[0], y = b.part[0];
  for (;;) {
    while (x.empty() && i < 2) x = a.part[++i];
    while (y.empty() && j < 2) y = b.part[++j];
    if (x.empty()) return true;  // both ran out together: the sizes are equal
    const std::size_t n = std::min(x.size(), y.size());
    if (std::memcmp(x.data(), y.data(), n) != 0) return false;
    x.remove_prefix(n);
    y.remove_prefix(n);
  }
}

// The bytes p[0 .. n), n from 0 to 7, as a number, the first byte lowest.
std::uint64_t LoadShort(const char* p, std::size_t n) {
  // Two loads that overlap cover every byte once or twice, to the same bits.
  if (n >= 4) return LoadBytes32(p) | LoadBytes32(p + n - 4) << (8 * (n - 4));
  if (n == 0) return 0;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

// A hash of a path's bytes, fed part by part and eight bytes at a time, that
// does not depend on where the parts split the path. A copy taken after the
// folder serves every name in it.
class PathHash {
 public:
  void Feed(std::string_view part) {
    const char* p = part.data();
    std::size_t n = part.size();
    length_ += n;
    if (filled_ != 0) {
      const std::size_t k = std::min(8 - filled_, n);
      pending_ |= LoadShort(p, k) << (8 * filled_);
      filled_ += k;
      if (filled_ < 8) return;
      Mix(pending_);
      p += k;
      n -= k;
    }
    for (; n >= 8; p += 8, n -= 8) Mix(LoadBytes64(p));
    pending_ = LoadShort(p, n);
    filled_ = n;
  }

  std::uint64_t Value() const {
    std::uint64_t h = state_ ^ pending_ ^ (length_ * kMul);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }

 private:
  static constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;

  void Mix(std::uint64_t word) { state_ = std::rotl((state_ ^ word) * kMul, 31); }

  std::uint64_t state_ = 0;
  std::uint64_t pending_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

std::uint64_t HashWithin(PathHash folder, std::string_view name, std::string_view ext) {
  folder.Feed(name);
  folder.Feed(ext);
  return folder.Value();
}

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
// and finds the number of a path among them. An open-addressing table whose
// slot holds the upper half of the path's hash and its number plus one (0 for
// an empty slot); each number remembers the first entry with that new path.
class NewPaths {
 public:
  NewPaths(const RenameList& list, std::size_t paths)
      : list_(list), slots_(std::bit_ceil(std::max<std::size_t>(16, paths * 2)), 0), mask_(slots_.size() - 1) {
    first_.reserve(paths);
  }

  // For every entry in [0, count) for which take(pos) holds, in order, hands
  // give(pos, number) the number of its old or new path, whose hash is
  // hashes[pos]: kNone for an old path that is no new one; a new path met for
  // the first time gets the next number. Each slot is fetched some paths
  // ahead, so that the table's memory is waited for by many paths at once.
  template <class Take, class Give>
  void Number(std::size_t count, bool isNew, const Scratch<std::uint64_t>& hashes, Take take, Give give) {
    constexpr std::size_t kAhead = 16;
    std::size_t waiting[kAhead];
    std::size_t taken = 0;
    const auto finish = [&](std::size_t pos) { give(pos, Find(pos, isNew, hashes[pos])); };
    for (std::size_t pos = 0; pos < count; ++pos) {
      if (!take(pos)) continue;
      __builtin_prefetch(&slots_[hashes[pos] & mask_]);
      std::size_t& next = waiting[taken++ % kAhead];
      if (taken > kAhead) finish(next);
      next = pos;
    }
    for (std::size_t k = taken > kAhead ? taken - kAhead : 0; k < taken; ++k) finish(waiting[k % kAhead]);
  }

  std::size_t Count() const { return first_.size(); }

 private:
  Parts PathOf(std::size_t pos, bool isNew) const {
    const RenameEntry& e = list_.EntryAt(pos);
    return isNew ? NewParts(e) : OldParts(e);
  }

  std::uint32_t Find(std::size_t pos, bool isNew, std::uint64_t hash) {
    const Parts path = PathOf(pos, isNew);
    const std::uint64_t tag = hash & ~std::uint64_t{0xFFFFFFFF};
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) {
        if (!isNew) return kNone;
        const auto id = static_cast<std::uint32_t>(first_.size());
        first_.push_back(static_cast<std::uint32_t>(pos));
        slots_[i] = tag | (std::uint64_t{id} + 1);
        return id;
      }
      const auto id = static_cast<std::uint32_t>(slot - 1);
      if ((slot & ~std::uint64_t{0xFFFFFFFF}) == tag && SamePath(path, PathOf(first_[id], true))) return id;
    }
  }

  const RenameList& list_;
  BigVector<std::uint64_t> slots_;
  std::size_t mask_;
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
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    PathHash folder;
    folder.Feed(e.Location.view());
    oldHash[pos] = HashWithin(folder, e.OldName, e.OldExt);
    newId[pos] = kNone;
    if (e.NewName == e.OldName && e.NewExt == e.OldExt) continue;
    if (PlannedNameFault(e.NewName, e.NewExt) != NameFault::None) {
      marks_[pos] = kNoFileName;
      continue;
    }
    newHash[pos] = HashWithin(folder, e.NewName, e.NewExt);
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
