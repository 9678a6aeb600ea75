#include "core/list/RenameList.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <utility>

#include "core/text/Text.h"

namespace quenlo {

namespace {

const std::shared_ptr<const std::string>& EmptyText() {
  static const auto empty = std::make_shared<const std::string>();
  return empty;
}

struct PathViews {
  std::string_view folder, name, ext;
};

PathViews SplitViews(std::string_view path) {
  const std::size_t sep = path.rfind(kPathSeparator);
  const std::size_t fileStart = sep == std::string_view::npos ? 0 : sep + 1;
  const std::string_view file = path.substr(fileStart);
  const std::size_t dot = file.rfind('.');
  const std::size_t nameLen = dot == std::string_view::npos ? file.size() : dot;
  return {path.substr(0, fileStart), file.substr(0, nameLen), file.substr(nameLen)};
}

// FNV-1a over the path's bytes, fed part by part so that an entry's
// OldFullPath need not be built to be hashed.
struct PathHash {
  std::uint64_t state = 14695981039346656037ull;
  void Feed(std::string_view part) {
    for (const char c : part) {
      state ^= static_cast<unsigned char>(c);
      state *= 1099511628211ull;
    }
  }
  std::uint32_t Value() const { return static_cast<std::uint32_t>(state ^ (state >> 32)); }
};

std::uint32_t HashOfPath(std::string_view path) {
  PathHash h;
  h.Feed(path);
  return h.Value();
}

std::uint32_t HashOfEntry(const RenameEntry& e) {
  PathHash h;
  h.Feed(e.Location.view());
  h.Feed(e.OldName);
  h.Feed(e.OldExt);
  return h.Value();
}

// Whether path is the entry's OldFullPath, byte for byte.
bool IsOldPathOf(std::string_view path, const RenameEntry& e) {
  const std::string_view folder = e.Location.view();
  if (path.size() != folder.size() + e.OldName.size() + e.OldExt.size()) return false;
  return path.starts_with(folder) && path.substr(folder.size()).starts_with(e.OldName) && path.ends_with(e.OldExt);
}

constexpr std::uint64_t Pack(std::size_t pos, std::uint32_t hash) {
  return (static_cast<std::uint64_t>(pos + 1) << 32) | hash;
}
constexpr std::size_t SlotPos(std::uint64_t slot) { return static_cast<std::size_t>(slot >> 32) - 1; }
constexpr std::uint32_t SlotHash(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

// Keeps the table at most 70 % full.
std::size_t CapacityFor(std::size_t entries) { return std::bit_ceil(std::max<std::size_t>(16, entries * 10 / 7 + 1)); }

}  // namespace

SharedText::SharedText() : text_(EmptyText()) {}
SharedText::SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

std::string RenameEntry::OldFullPath() const { return Location.str() + OldName + OldExt; }
std::string RenameEntry::NewFullPath() const { return Location.str() + NewName + NewExt; }

const std::string& EntryField(const RenameEntry& entry, Column column) {
  switch (column) {
    case Column::OldName: return entry.OldName;
    case Column::OldExt: return entry.OldExt;
    case Column::NewName: return entry.NewName;
    case Column::NewExt: return entry.NewExt;
    case Column::Status: return entry.Status;
    case Column::Location: return entry.Location.str();
  }
  return entry.OldName;
}

SplitPath SplitFilePath(std::string_view path) {
  const PathViews v = SplitViews(path);
  return {std::string(v.folder), std::string(v.name), std::string(v.ext)};
}

void RenameList::Append(RenameEntry entry) {
  const std::uint32_t hash = HashOfEntry(entry);
  AppendHashed(std::move(entry), hash);
}

void RenameList::AppendHashed(RenameEntry entry, std::uint32_t hash) {
  slots_.push_back(Slot{std::move(entry), false});
  if (indexValid_) IndexInsert(slots_.size() - 1, hash);
}

void RenameList::RemoveAt(std::size_t pos) {
  if (slots_[pos].selected) --selectedCount_;
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(pos));
  IndexInvalidate();
}

void RenameList::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  selectedCount_ = 0;
  index_.clear();
  index_.shrink_to_fit();
  indexUsed_ = 0;
  IndexInvalidate();
}

void RenameList::SetSelected(std::size_t pos, bool selected) {
  bool& flag = slots_[pos].selected;
  if (flag == selected) return;
  flag = selected;
  if (selected)
    ++selectedCount_;
  else
    --selectedCount_;
}

RenameEntry* RenameList::FirstSelected() {
  if (selectedCount_ == 0) return nullptr;
  for (Slot& slot : slots_)
    if (slot.selected) return &slot.entry;
  return nullptr;
}

void RenameList::RemoveSelected() {
  if (selectedCount_ == 0) return;
  RemoveWhere([this](std::size_t pos, const RenameEntry&) { return slots_[pos].selected; });
}

void RenameList::Reorder(const std::vector<std::size_t>& order) {
  // In place, one cycle of the permutation at a time: a second array of a
  // million entries would cost more in fresh pages than the moves themselves.
  std::vector<bool> placed(slots_.size());
  for (std::size_t start = 0; start < slots_.size(); ++start) {
    if (placed[start]) continue;
    Slot carried = std::move(slots_[start]);
    std::size_t to = start;
    for (std::size_t from = order[to]; from != start; to = from, from = order[to]) {
      slots_[to] = std::move(slots_[from]);
      placed[to] = true;
    }
    slots_[to] = std::move(carried);
    placed[to] = true;
  }
  IndexInvalidate();
}

bool RenameList::IsListed(std::string_view path) const { return IsListed(path, HashOfPath(path)); }

std::size_t RenameList::PositionOf(std::string_view path) const { return Find(path, HashOfPath(path)); }

bool RenameList::IsListed(std::string_view path, std::uint32_t hash) const { return Find(path, hash) != kNotListed; }

std::size_t RenameList::Find(std::string_view path, std::uint32_t hash) const {
  if (!indexValid_) IndexRebuild();
  const std::size_t mask = index_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = index_[i];
    if (slot == 0) return kNotListed;
    if (SlotHash(slot) == hash && IsOldPathOf(path, slots_[SlotPos(slot)].entry)) return SlotPos(slot);
  }
}

void RenameList::AddFiles(const std::vector<std::string>& paths) {
  AddEach(paths.size(), [&](std::size_t i) { return std::pair<std::string_view, bool>(paths[i], false); });
}

void RenameList::AddPaths(const std::vector<ListedPath>& paths) {
  AddEach(paths.size(),
          [&](std::size_t i) { return std::pair<std::string_view, bool>(paths[i].Path, paths[i].IsFolder); });
}

template <class PathAt>
void RenameList::AddEach(std::size_t count, PathAt pathAt) {
  // Grows geometrically, so that many small picks stay linear.
  const std::size_t needed = slots_.size() + count;
  if (needed > slots_.capacity()) slots_.reserve(std::max(needed, 2 * slots_.capacity()));
  // One shared copy per folder of this pick; paths of one folder mostly come
  // together, so the last one found is tried first.
  std::unordered_map<std::string_view, SharedText> folders;
  const std::pair<const std::string_view, SharedText>* last = nullptr;
  // The table has room for all the paths, so it does not move while they are
  // added, and the slot of each path is fetched some paths ahead: the table's
  // memory is then waited for by many paths at once.
  if (!indexValid_ || index_.size() < CapacityFor(needed)) IndexRebuild(needed);
  constexpr std::size_t kAhead = 16;
  std::vector<std::uint32_t> hashes(count);
  for (std::size_t i = 0; i < count; ++i) hashes[i] = HashOfPath(pathAt(i).first);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&index_[hashes[i + kAhead] & (index_.size() - 1)]);
    const auto [path, isFolder] = pathAt(i);
    const std::uint32_t hash = hashes[i];
    if (IsListed(path, hash)) continue;
    PathViews v = SplitViews(path);
    if (isFolder) v = {v.folder, FinalComponent(path), {}};  // no extension
    if (!last || last->first != v.folder) {
      auto [it, isNew] = folders.try_emplace(v.folder);
      if (isNew) it->second = SharedText(std::string(v.folder));
      last = &*it;
    }
    RenameEntry entry{std::string(v.name), std::string(v.ext), std::string(v.name), std::string(v.ext), {},
                      last->second};
    entry.IsFolder = isFolder;
    AppendHashed(std::move(entry), hash);
  }
}

void RenameList::IndexInsert(std::size_t pos, std::uint32_t hash) const {
  if (index_.size() < CapacityFor(indexUsed_ + 1)) {
    decltype(index_) old(CapacityFor(indexUsed_ + 1) * 2, 0);
    old.swap(index_);
    indexUsed_ = 0;
    for (const std::uint64_t slot : old)
      if (slot != 0) IndexInsert(SlotPos(slot), SlotHash(slot));
  }
  const std::size_t mask = index_.size() - 1;
  std::size_t i = hash & mask;
  while (index_[i] != 0) i = (i + 1) & mask;
  index_[i] = Pack(pos, hash);
  ++indexUsed_;
}

void RenameList::IndexRebuild(std::size_t entries) const {
  index_.assign(CapacityFor(std::max(entries, slots_.size())), 0);
  indexUsed_ = 0;
  indexValid_ = true;
  for (std::size_t pos = 0; pos < slots_.size(); ++pos) IndexInsert(pos, HashOfEntry(slots_[pos].entry));
}

}  // namespace quenlo
