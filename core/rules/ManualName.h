#pragma once

#include <cstddef>
#include <string>

#include "core/rules/NameRule.h"

namespace quenlo {

// The choice of the 手动修改 rule: a typed full file name for the entry at
// Position. It belongs to that file, so it is no step of a 方案.
struct ManualNameOptions {
  std::size_t Position = 0;
  std::string TypedName;
};

// Sets the entry's planned name from the typed full file name, split as an
// added file's name is: NewExt runs from the last dot on, NewName is
// everything before it (the whole text when there is no dot). A typed name
// that is no file name (see PlannedNameFault), one holding "/" among them,
// leaves the planned name as it is. A folder's entry takes the whole text as
// its name, and no extension.
EntryRule ManualNameRule(const ManualNameOptions& options);
RuleOutcome ApplyManualName(RenameList& list, const ManualNameOptions& options, const Progress& progress = {},
                            const StopRequest& stop = {});

// Every entry's planned name and extension become its old ones again; Status
// keeps what an earlier run wrote into it. An old name is always a file name:
// it is the name the file has.
void ResetNewNames(RenameList& list);

}  // namespace quenlo
