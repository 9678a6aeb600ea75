#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/PlannedName.h"
#include "core/list/RenameList.h"
#include "core/util/HugePageAllocator.h"

namespace quenlo {

// Why the batch run would not give an entry its planned name.
enum class ConflictKind : std::uint8_t {
  None,
  SameNewPath,   // another entry, which the run serves first, gets the same new path
  ListedFile,    // a listed file still has that path when the run comes to this row
  ExistingFile,  // something on disk has that path
  NoFileName,    // the planned name is no name a file can have in its folder
};

struct Conflict {
  ConflictKind kind = ConflictKind::None;
  std::size_t row = 0;                // the other entry's position, for SameNewPath and ListedFile
  NameFault fault = NameFault::None;  // why, for NoFileName
};

// The conflicts of the names a list plans, for marking them before the run.
//
// The list is checked against itself in bulk, by playing the run in memory:
// in the run's order (RunOrder), an entry gets its new path when no file has
// it at that moment, which frees its old path. So a chain that the run completes is
// no conflict, and a swap or a chain it cannot complete is one. An entry whose
// new path is its old path never conflicts; one whose planned name is no file
// name is refused by the run and so keeps its old path.
//
// The disk is asked only for the rows someone looks at, once per row after
// each check: whether anything (a dangling link included) is at a new path
// that the list itself leaves free. Failures that would only follow from
// another row's conflict with the disk are not foreseen.
class PlanConflicts {
 public:
  // Checks the list against itself; needed after every change of its planned
  // names, of which entries it holds or of their order.
  void Recheck(const RenameList& list);

  // The conflict of the entry at pos as of the last Recheck of list; the
  // first call for an entry may look at the disk.
  Conflict At(const RenameList& list, std::size_t pos);

  // Whether At would look at the disk for the entry at pos: only for a
  // planned path that the list leaves free, the first time. A caller that
  // checks many such paths at once, folder by folder, need not ask At about
  // those it knows nothing is at.
  bool AsksTheDisk(std::size_t pos) const;

  // How many entries conflict as of the last Recheck of list. The disk is
  // asked for every entry not looked at yet when there are at most
  // diskLimit of them; otherwise the count holds only the conflicts known
  // so far (within the list, names that are no file names, and the disk's
  // answers already given), and complete is false.
  struct Count {
    std::size_t conflicts = 0;
    bool complete = true;
  };
  Count CountConflicts(const RenameList& list, std::size_t diskLimit);

 private:
  std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> marks_;
};

// The row's tooltip line for a conflict, in the words the user reads.
// otherName is the old name with its extension of the entry at conflict.row,
// as the list shows it; only SameNewPath and ListedFile name it.
std::string ConflictReason(const Conflict& conflict, std::string_view otherName);

}  // namespace quenlo
