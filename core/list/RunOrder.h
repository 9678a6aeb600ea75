#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/list/RenameList.h"

namespace quenlo {

// The order in which the batch run takes a list's entries, and in which the
// check of the planned names plays the run: from the bottom row up, except
// that a folder's entry waits until every entry inside it, at any depth, has
// had its turn, and then goes. So no path that the run still needs changes
// under it, and a log read backwards gives each folder its old name back
// before the entries inside it.
class RunOrder {
 public:
  explicit RunOrder(const RenameList& list);

  std::size_t Count() const { return count_; }
  // The position of the entry taken at step, 0 for the first.
  std::size_t operator[](std::size_t step) const { return order_.empty() ? count_ - 1 - step : order_[step]; }

 private:
  std::size_t count_;
  std::vector<std::uint32_t> order_;  // empty for a list without folders: then simply from the bottom up
};

// The folders a run renamed, for giving the entries that stay in the list
// inside them the folders' new paths as their Location when the run ends.
// The run renames a folder only after every entry inside it had its turn, so
// no entry still to be tried lies inside one.
class FolderMoves {
 public:
  // The folder at oldPath (no trailing separator) now has the name newName.
  void Add(std::string oldPath, std::string newName);
  // Relocates the entries inside the folders added, each of them under every
  // folder renamed above it; the work grows with the entries and their
  // folders' depth, not with the number of folders renamed.
  void Relocate(RenameList& list) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> newNames_;  // by old path
};

}  // namespace quenlo
