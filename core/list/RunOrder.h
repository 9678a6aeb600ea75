#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/list/RenameList.h"

namespace quenlo {

// What the run does with an entry at one of its steps.
enum class StepKind : std::uint8_t {
  Rename,         // gives the entry's file its planned name
  ToTemporary,    // moves the file out of the way, under a temporary name in its folder, to open a cycle of names
  FromTemporary,  // gives the file, under that temporary name, its planned name, which closes the cycle
};

struct RunStep {
  std::size_t pos;
  StepKind kind;
};

// For each entry, the position of the entry whose file has the path it plans
// to take (its OldFullPath is the other's NewFullPath), which must leave that
// path first; kNoHolder when no listed file has it, or when the entry keeps
// its path (its planned name is its old one, or no file name, which the run
// refuses).
inline constexpr std::uint32_t kNoHolder = 0xFFFFFFFF;
std::vector<std::uint32_t> TargetHolders(const RenameList& list);

// The order in which the batch run takes a list's entries, and in which the
// check of the planned names plays the run: from the bottom row up, except
// that an entry waits for what it needs:
//   - a folder's entry waits until every entry inside it, at any depth, has
//     had its turn, so no path that the run still needs changes under it, and
//     a log read backwards gives each folder its old name back before the
//     entries inside it;
//   - an entry whose planned path a listed file has waits until that file has
//     left it, so a chain of names (1 to 2, 2 to 3, ...) completes in any list
//     order.
// An entry goes as soon as what it waited for is done; entries that wait for
// the same one go from the bottom row up, so of two that plan one path the
// lower gets it, as in list order.
//
// Entries that wait for each other in a ring (a swap, a rotation) are taken
// through one temporary name: the lowest of them moves out of the way, the
// others follow each other into the names freed, and it takes the name freed
// last. A ring is taken so only when each of its names is planned by its
// member alone and every member had everything inside it done; otherwise its
// members, and whoever waits for them, go at the end, from the bottom row up,
// and fail as their paths are taken.
class RunOrder {
 public:
  explicit RunOrder(const RenameList& list);
  // With the entries' holders (TargetHolders) worked out by the caller.
  RunOrder(const RenameList& list, const std::vector<std::uint32_t>& holders);

  std::size_t Count() const { return order_.empty() ? count_ : order_.size(); }
  RunStep operator[](std::size_t step) const {
    return order_.empty() ? RunStep{count_ - 1 - step, StepKind::Rename}
                          : RunStep{order_[step] & kPosMask, static_cast<StepKind>(order_[step] >> kKindShift)};
  }

 private:
  static constexpr int kKindShift = 62;
  static constexpr std::uint64_t kPosMask = (std::uint64_t{1} << kKindShift) - 1;
  class Schedule;

  std::size_t count_;
  std::vector<std::uint64_t> order_;  // position and kind per step; empty for simply from the bottom up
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
