#include "core/list/RunOrder.h"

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

RunOrder::RunOrder(const RenameList& list) : count_(list.Count()) {
  bool anyFolder = false;
  for (std::size_t pos = 0; pos < count_ && !anyFolder; ++pos) anyFolder = list.EntryAt(pos).IsFolder;
  if (!anyFolder) return;

  const std::vector<std::uint32_t> parent = NearestListedFolders(list);
  std::vector<std::uint32_t> waitingFor(count_, 0);  // per folder entry: the entries directly under it not yet taken
  for (const std::uint32_t p : parent)
    if (p != kNone) ++waitingFor[p];
  std::vector<bool> deferred(count_, false);
  order_.reserve(count_);
  // Takes the entry, then every folder above it whose turn came already and
  // that waited for nothing more.
  const auto take = [&](std::uint32_t pos) {
    order_.push_back(pos);
    for (std::uint32_t p = parent[pos]; p != kNone && --waitingFor[p] == 0 && deferred[p]; p = parent[p])
      order_.push_back(p);
  };
  for (std::size_t pos = count_; pos-- > 0;) {
    if (list.EntryAt(pos).IsFolder && waitingFor[pos] > 0)
      deferred[pos] = true;
    else
      take(static_cast<std::uint32_t>(pos));
  }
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
