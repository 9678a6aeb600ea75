#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/PlannedName.h"
#include "core/util/HugePageAllocator.h"
#include "core/util/ProbeTable.h"

namespace quenlo {

// An immutable text shared by its copies. Big lists hold many files of few
// folders and the folder is the longest text of an entry, so the entries of one
// folder share a single copy of it.
class SharedText {
 public:
  SharedText();
  explicit SharedText(std::string text);
  const std::string& str() const { return *text_; }
  std::string_view view() const { return *text_; }
  friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }

 private:
  std::shared_ptr<const std::string> text_;
};

// One planned rename; the fields in the order of the list's columns.
struct RenameEntry {
  std::string OldName;
  std::string OldExt;
  std::string NewName;
  std::string NewExt;
  std::string Status;
  SharedText Location;                       // the file's folder, with its trailing separator
  int FailureError = 0;                      // the system's error of the last failed run (ENOENT for a missing file)
  NameFault FailureFault = NameFault::None;  // or why the last run refused the planned name
  // A folder's entry: its whole name is OldName, and its extension stays empty.
  bool IsFolder = false;

  std::string OldFullPath() const;
  std::string NewFullPath() const;
};

// The fields by column position, 0 OldName to 5 Location.
enum class Column { OldName, OldExt, NewName, NewExt, Status, Location };
inline constexpr std::size_t kColumnCount = 6;
const std::string& EntryField(const RenameEntry& entry, Column column);

struct SplitPath {
  std::string Folder;  // up to and including the last separator; empty if none
  std::string Name;    // the file name before its last dot
  std::string Ext;     // from the last dot of the file name on, or empty
};

SplitPath SplitFilePath(std::string_view path);

// A path to list, and whether it names a folder rather than a file.
struct ListedPath {
  std::string Path;
  bool IsFolder = false;
};

// A path to list as the shared text of its folder (with its trailing
// separator) and its final component.
struct PathInFolder {
  const SharedText* Folder = nullptr;
  std::string_view Name;
  bool IsFolder = false;
};

// The ordered entries as the main window shows them, position 0 at the top,
// each with its selected flag.
class RenameList {
 public:
  RenameList() = default;
  RenameList(const RenameList&) = delete;
  RenameList& operator=(const RenameList&) = delete;

  std::size_t Count() const { return slots_.size(); }
  RenameEntry& EntryAt(std::size_t pos) { return slots_[pos].entry; }
  const RenameEntry& EntryAt(std::size_t pos) const { return slots_[pos].entry; }

  void Append(RenameEntry entry);
  void RemoveAt(std::size_t pos);
  void Clear();

  std::size_t SelectedCount() const { return selectedCount_; }
  bool IsSelected(std::size_t pos) const { return slots_[pos].selected; }
  void SetSelected(std::size_t pos, bool selected);
  // The selected entry nearest the top, or nullptr.
  RenameEntry* FirstSelected();
  void RemoveSelected();

  // True when some entry's OldFullPath is path, byte for byte: names that
  // differ only in letter case are different files here.
  bool IsListed(std::string_view path) const;
  // The position of the entry whose OldFullPath is path, byte for byte, or
  // kNotListed.
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t PositionOf(std::string_view path) const;
  // Appends an entry for each path not listed yet, in the given order; a path
  // given twice is listed once.
  void AddFiles(const std::vector<std::string>& paths);
  // Likewise for files and folders; a folder's entry has its whole final
  // component as its name.
  void AddPaths(const std::vector<ListedPath>& paths);
  // Likewise for paths whose folders are shared already; their entries share
  // the folders' texts.
  void AddPaths(const std::vector<PathInFolder>& paths);
  // Makes room for count entries in all, so that adding up to that many moves
  // no entry that is there.
  void Reserve(std::size_t count);

  // Gives entries another Location, in one pass: relocate(entry) answers the
  // new one, or nullptr to keep it. relocate must not throw.
  template <class Relocate>
  void RelocateWhere(Relocate relocate);

  // Removes, in one pass, every entry for which remove(pos, entry) is true;
  // the others keep their order and their selection. remove must not throw.
  template <class Pred>
  void RemoveWhere(Pred remove);

  // Puts the entry that was at order[i] at position i, with its selection;
  // order must be a permutation of 0 .. Count() - 1.
  void Reorder(const std::vector<std::size_t>& order);

 private:
  struct Slot {
    RenameEntry entry;
    bool selected = false;
  };

  template <class CandidateAt>
  void AddEach(std::size_t count, CandidateAt candidateAt);
  // Builds the index anew, with room for at least entries entries.
  void IndexRebuild(std::size_t entries = 0) const;
  void IndexInvalidate() const { indexValid_ = false; }

  std::vector<Slot, HugePageAllocator<Slot>> slots_;
  std::size_t selectedCount_ = 0;

  // The entries by their OldFullPath, so that adding n paths to m entries
  // costs O(n + m). A slot holds (pos + 1) << 32 | the path's hash, cut to 32
  // bits. Rebuilt on the next look-up after a removal or reorder.
  mutable ProbeTable<std::uint64_t> index_;
  mutable bool indexValid_ = false;
};

template <class Relocate>
void RenameList::RelocateWhere(Relocate relocate) {
  bool moved = false;
  for (Slot& slot : slots_) {
    if (const SharedText* location = relocate(static_cast<const RenameEntry&>(slot.entry))) {
      slot.entry.Location = *location;
      moved = true;
    }
  }
  if (moved) IndexInvalidate();
}

template <class Pred>
void RenameList::RemoveWhere(Pred remove) {
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < slots_.size(); ++pos) {
    if (remove(pos, static_cast<const RenameEntry&>(slots_[pos].entry))) {
      if (slots_[pos].selected) --selectedCount_;
      continue;
    }
    if (kept != pos) slots_[kept] = std::move(slots_[pos]);
    ++kept;
  }
  if (kept == slots_.size()) return;
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(kept), slots_.end());
  IndexInvalidate();
}

}  // namespace quenlo
