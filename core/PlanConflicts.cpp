#include "PlanConflicts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "FileSystem.h"

namespace quenlo {

namespace {

// A mark per entry: a conflict with another row, the row's position shifted
// up by one with the kind in the lowest bit, or one of the values below
// (which no position a view can count in an int reaches but the last two).
constexpr std::uint32_t kUnchecked = 0xFFFFFFFF;  // the list leaves the path free; the disk is not asked yet
constexpr std::uint32_t kClear = 0xFFFFFFFE;
constexpr std::uint32_t kOnDisk = 0xFFFFFFFD;
constexpr std::uint32_t kListedBit = 1;

// A path as the three parts an entry keeps it in: the folder, the name and the
// extension. Two paths are the same when their bytes are, wherever their
// parts split them (a planned name may hold a dot or a separator).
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

// A hash of a path's bytes, fed part by part and eight bytes at a time, that
// does not depend on where the parts split the path.
class PathHash {
 public:
  explicit PathHash(const Parts& path) {
    for (const std::string_view part : path.part) Feed(part);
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

  void Take(unsigned char byte) {
    pending_ |= std::uint64_t{byte} << (8 * filled_);
    if (++filled_ == 8) {
      Mix(pending_);
      pending_ = 0;
      filled_ = 0;
    }
  }

  void Feed(std::string_view part) {
    length_ += part.size();
    while (filled_ != 0 && !part.empty()) {
      Take(static_cast<unsigned char>(part.front()));
      part.remove_prefix(1);
    }
    for (; part.size() >= 8; part.remove_prefix(8)) {
      std::uint64_t word;
      std::memcpy(&word, part.data(), 8);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      Mix(word);
    }
    for (const char c : part) Take(static_cast<unsigned char>(c));
  }

  std::uint64_t state_ = 0;
  std::uint64_t pending_ = 0;
  unsigned filled_ = 0;
  std::uint64_t length_ = 0;
};

template <class T>
using BigVector = std::vector<T, HugePageAllocator<T>>;

// Numbers the distinct paths of a list in the order they are first met. An
// open-addressing table whose slot holds the upper half of the path's hash
// and its number plus one (0 for an empty slot); each number remembers one
// entry's path (entry << 1 | 1 for its new path) to compare with.
class PathNumbers {
 public:
  PathNumbers(const RenameList& list, std::size_t paths)
      : list_(list), slots_(std::bit_ceil(std::max<std::size_t>(16, paths * 2)), 0), mask_(slots_.size() - 1) {
    refs_.reserve(paths);
  }

  std::uint32_t Of(std::size_t pos, bool isNew) {
    const RenameEntry& e = list_.EntryAt(pos);
    const Parts path = isNew ? NewParts(e) : OldParts(e);
    const std::uint64_t hash = PathHash(path).Value();
    const std::uint64_t tag = hash & ~std::uint64_t{0xFFFFFFFF};
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) {
        const auto id = static_cast<std::uint32_t>(refs_.size());
        refs_.push_back(static_cast<std::uint32_t>(pos << 1 | isNew));
        slots_[i] = tag | (std::uint64_t{id} + 1);
        return id;
      }
      const auto id = static_cast<std::uint32_t>(slot - 1);
      if ((slot & ~std::uint64_t{0xFFFFFFFF}) == tag && SamePath(path, PathOf(refs_[id]))) return id;
    }
  }

  std::size_t Count() const { return refs_.size(); }

 private:
  Parts PathOf(std::uint32_t ref) const {
    const RenameEntry& e = list_.EntryAt(ref >> 1);
    return ref & 1 ? NewParts(e) : OldParts(e);
  }

  const RenameList& list_;
  BigVector<std::uint64_t> slots_;
  std::size_t mask_;
  BigVector<std::uint32_t> refs_;
};

}  // namespace

void PlanConflicts::Recheck(const RenameList& list) {
  const std::size_t count = list.Count();
  marks_.assign(count, kClear);
  if (count == 0) return;

  // Every old path first, so that a path numbered below oldPaths is the old
  // path of a listed file.
  PathNumbers numbers(list, 2 * count);
  BigVector<std::uint32_t> oldId(count), newId(count);
  for (std::size_t pos = 0; pos < count; ++pos) oldId[pos] = numbers.Of(pos, false);
  const std::size_t oldPaths = numbers.Count();
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    newId[pos] = e.NewName == e.OldName && e.NewExt == e.OldExt ? oldId[pos] : numbers.Of(pos, true);
  }

  // Who has each path while the run goes on: entry << 1 for a file still at
  // its old path, entry << 1 | 1 for one that arrived at its new path.
  constexpr std::uint32_t kFree = 0xFFFFFFFF;
  BigVector<std::uint32_t> holder(numbers.Count(), kFree);
  for (std::size_t pos = 0; pos < count; ++pos) holder[oldId[pos]] = static_cast<std::uint32_t>(pos << 1);
  for (std::size_t pos = count; pos-- > 0;) {
    if (newId[pos] == oldId[pos]) continue;  // stays where it is: clear
    std::uint32_t& target = holder[newId[pos]];
    if (target != kFree) {
      // Taken: this entry's file stays, and so its old path stays taken.
      marks_[pos] = (target & ~kListedBit) | ((target & 1) ? 0 : kListedBit);
      continue;
    }
    std::uint32_t& source = holder[oldId[pos]];
    if (source == pos << 1) source = kFree;
    target = static_cast<std::uint32_t>(pos << 1 | 1);
    // A path that a listed file left earlier in the run is free on disk
    // too; any other free path is looked up when the row is shown.
    marks_[pos] = newId[pos] < oldPaths ? kClear : kUnchecked;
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
    // file itself, which the rename rule renames.
    mark = fs::AnythingAt(target) && !fs::SameFile(e.OldFullPath(), target) ? kOnDisk : kClear;
  }
  switch (mark) {
    case kUnchecked:
    case kClear: return {};
    case kOnDisk: return {ConflictKind::ExistingFile, 0};
    default:
      return {(mark & kListedBit) ? ConflictKind::ListedFile : ConflictKind::SameNewPath, std::size_t{mark >> 1}};
  }
}

std::string ConflictReason(const Conflict& conflict) {
  const std::string row = std::to_string(conflict.row + 1);
  switch (conflict.kind) {
    case ConflictKind::None: return {};
    case ConflictKind::SameNewPath: return "与第 " + row + " 行的新文件名相同";
    case ConflictKind::ListedFile: return "目标位置已被第 " + row + " 行的文件占用";
    case ConflictKind::ExistingFile: return "目标位置已有同名文件";
  }
  return {};
}

}  // namespace quenlo
