/*
 * Keeps the list's entries in one vector, each with its selected flag and a running count of
 * selected ones, beside an index that finds an entry by its old path. The index is a probe table
 * of 32-bit path hashes packed with positions. It is filled whole by IndexRebuild, or one path at
 * a time by Append and AddEach while it is valid. RemoveAt, RemoveWhere, Reorder and RelocateWhere
 * shift positions or paths, so they only mark it invalid. The next PositionOf or add then rebuilds
 * it.
 */
#include "core/list/RenameList.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/list/PathKey.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// One shared empty string for every default SharedText, so an empty text costs no allocation of
// its own.
const std::shared_ptr<const std::string>& EmptyText() {
  static const auto empty = std::make_shared<const std::string>();
  return empty;
}

struct PathViews {
  std::string_view folder, name, ext;
};

// Splits at the last separator, then at the last dot of the file part: "a/b.tar.gz" gives "a/",
// "b.tar", ".gz"; "a/.bashrc" gives "a/", "", ".bashrc"; "noext" gives "", "noext", "".
PathViews SplitViews(std::string_view path) {
  const std::size_t sep = path.rfind(kPathSeparator);
  const std::size_t fileStart = sep == std::string_view::npos ? 0 : sep + 1;
  const std::string_view file = path.substr(fileStart);
  const std::size_t dot = file.rfind('.');
  const std::size_t nameLen = dot == std::string_view::npos ? file.size() : dot;
  return {path.substr(0, fileStart), file.substr(0, nameLen), file.substr(nameLen)};
}

// Stores pos + 1 above the 32-bit hash: position 0 with hash 0x1234 packs to 0x0000000100001234,
// and SlotPos subtracts the one again.
constexpr std::uint64_t Pack(std::size_t pos, std::uint32_t hash) {
  return (static_cast<std::uint64_t>(pos + 1) << 32) | hash;
}
constexpr std::size_t SlotPos(std::uint64_t slot) { return static_cast<std::size_t>(slot >> 32) - 1; }
constexpr std::uint32_t SlotHash(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

// The index keeps 32 bits of a path's hash, and finds slots by those.
std::uint32_t Cut(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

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

// Does not look for an entry with the same path. When the index is invalid the new entry is
// skipped here and picked up by the next rebuild.
void RenameList::Append(RenameEntry entry) {
  slots_.push_back(Slot{std::move(entry), false});
  if (!indexValid_) return;
  const std::uint32_t hash = Cut(PathKey::OldOf(slots_.back().entry).Hash());
  index_.Put(hash, Pack(slots_.size() - 1, hash), SlotHash);
}

// Erasing shifts every later position, so the positions packed in the index go stale.
void RenameList::RemoveAt(std::size_t pos) {
  if (slots_[pos].selected) --selectedCount_;
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(pos));
  IndexInvalidate();
}

// Reset(0) drops the table's room; marking it invalid makes the next look-up build it at the size
// it needs.
void RenameList::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  selectedCount_ = 0;
  index_.Reset(0);
  IndexInvalidate();
}

// The early return keeps selectedCount_ equal to the number of true flags when a row is set twice.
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

// Example order {2,0,1}: position 0 takes old 2, position 2 takes old 1, and the carried old 0
// lands at 1, which closes the cycle. A position with order[i] == i is put back where it was.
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

bool RenameList::IsListed(std::string_view path) const { return PositionOf(path) != kNotListed; }

// The 32-bit hashes are compared first, and only a match is checked byte for byte. PathKey::Of
// keeps the path whole, which still equals an entry's three parts.
std::size_t RenameList::PositionOf(std::string_view path) const {
  if (!indexValid_) IndexRebuild();
  const PathKey key = PathKey::Of(path);
  const std::uint32_t hash = Cut(key.Hash());
  const std::uint64_t* slot = index_.Find(hash, [&](std::uint64_t slot) {
    return SlotHash(slot) == hash && PathKey::OldOf(slots_[SlotPos(slot)].entry) == key;
  });
  return slot ? SlotPos(*slot) : kNotListed;
}

namespace {

// A path to add, in the parts its entry keeps: its folder, shared already or
// not yet, and its name and extension (a folder's whole name, and none).
struct Candidate {
  std::string_view folder;
  const SharedText* shared;
  std::string_view name, ext;
  bool isFolder;
};

// A folder's final component stays whole, so a dot in it does not start an extension.
Candidate PathCandidate(std::string_view path, bool isFolder) {
  const PathViews v = SplitViews(path);
  if (isFolder) return {v.folder, nullptr, FinalComponent(path), {}, true};
  return {v.folder, nullptr, v.name, v.ext, false};
}

}  // namespace

void RenameList::AddFiles(const std::vector<std::string>& paths) {
  AddEach(paths.size(), [&](std::size_t i) { return PathCandidate(paths[i], false); });
}

void RenameList::AddPaths(const std::vector<ListedPath>& paths) {
  AddEach(paths.size(), [&](std::size_t i) { return PathCandidate(paths[i].Path, paths[i].IsFolder); });
}

void RenameList::AddPaths(const std::vector<PathInFolder>& paths) {
  AddEach(paths.size(), [&](std::size_t i) {
    const PathInFolder& p = paths[i];
    // The caller's SharedText is copied into the entry, so all its entries share one string.
    if (p.IsFolder) return Candidate{p.Folder->view(), p.Folder, p.Name, {}, true};
    const PathViews v = SplitViews(p.Name);
    return Candidate{p.Folder->view(), p.Folder, v.name, v.ext, false};
  });
}

void RenameList::Reserve(std::size_t count) {
  if (count > slots_.capacity()) slots_.reserve(count);
  if (indexValid_) index_.Reserve(count, SlotHash);
}

// Adds the candidates candidateAt(0) to candidateAt(count - 1), in order.
template <class CandidateAt>
void RenameList::AddEach(std::size_t count, CandidateAt candidateAt) {
  // Grows geometrically, so that many small picks stay linear. The index has
  // room for all the paths, so it does not move while they are added.
  const std::size_t needed = slots_.size() + count;
  // Doubling when short: with capacity 1000 and 10 paths to add, room for 2000 is reserved, so
  // many small adds stay linear.
  if (needed > slots_.capacity()) slots_.reserve(std::max(needed, 2 * slots_.capacity()));
  // The index gets room for every path of this call before any is added.
  if (!indexValid_)
    IndexRebuild(needed);
  else
    index_.Reserve(needed, SlotHash);
  // One shared copy per folder of this call; paths of one folder mostly come
  // together, so the last one found is tried first.
  std::unordered_map<std::string_view, SharedText> folders;
  const SharedText* last = nullptr;
  PathHasher hasher;
  std::size_t i = 0;
  // The index takes each new path before its entry is made; should making it
  // fail, the index is built anew at the next look-up.
  struct RebuildOnFailure {
    const RenameList& list;
    int failures = std::uncaught_exceptions();
    ~RebuildOnFailure() {
      if (std::uncaught_exceptions() > failures) list.IndexInvalidate();
    }
  } rebuildOnFailure{*this};
  VisitPrefetched(
      index_,
      [&]() -> std::optional<std::pair<Candidate, std::uint64_t>> {
        if (i == count) return std::nullopt;
        const Candidate c = candidateAt(i++);
        // The hash is cut to 32 bits here and narrowed back to 32 bits in the handler.
        return std::pair{c, Cut(hasher(c.folder, c.name, c.ext))};
      },
      [&](const Candidate& c, std::uint64_t h) {
        const auto hash = static_cast<std::uint32_t>(h);
        const PathKey key{{c.folder, c.name, c.ext}};
        const std::size_t pos = slots_.size();
        // A path not in the index gets a slot packed with the position its entry is about to take.
        // Any other slot already there keeps its own position.
        const std::uint64_t slot = index_.FindOrPut(
            hash,
            [&](std::uint64_t s) { return SlotHash(s) == hash && PathKey::OldOf(slots_[SlotPos(s)].entry) == key; },
            [&] { return Pack(pos, hash); });
        // A different position means the path is listed already, by an earlier entry or by an
        // earlier duplicate in this same call.
        if (SlotPos(slot) != pos) return;  // listed already
        const SharedText* folder = c.shared;
        if (!folder) {
          // The last folder is tried before the map. try_emplace default-constructs the value, so
          // only a newly inserted one gets its own copy.
          if (!last || last->view() != c.folder) {
            auto [it, isNew] = folders.try_emplace(c.folder);
            if (isNew) it->second = SharedText(std::string(c.folder));
            last = &it->second;
          }
          folder = last;
        }
        // The planned name starts out as the old one, and the status starts empty.
        RenameEntry entry{
            std::string(c.name), std::string(c.ext), std::string(c.name), std::string(c.ext), {}, *folder};
        entry.IsFolder = c.isFolder;
        slots_.push_back(Slot{std::move(entry), false});
      });
}

// The table gets room for at least the current entries. The hasher hashes a folder's text once for
// each run of entries that share it.
void RenameList::IndexRebuild(std::size_t entries) const {
  index_.Reset(std::max(entries, slots_.size()));
  indexValid_ = true;
  PathHasher hasher;
  for (std::size_t pos = 0; pos < slots_.size(); ++pos) {
    const std::uint32_t hash = Cut(hasher.Old(slots_[pos].entry));
    index_.Put(hash, Pack(pos, hash), SlotHash);
  }
}

}  // namespace quenlo
