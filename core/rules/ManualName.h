#pragma once

#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// Sets the entry's planned name from a typed full file name, split as an added
// file's name is: NewExt runs from the last dot on, NewName is everything
// before it (the whole text when there is no dot). A typed name that is no
// file name (see PlannedNameFault), one holding "/" among them, leaves the
// planned name as it is.
// A folder's entry takes the whole text as its name, and no extension.
void ApplyManualName(RenameEntry& entry, std::string_view typedName);

// Every entry's planned name and extension become its old ones again; Status
// keeps what an earlier run wrote into it. An old name is always a file name:
// it is the name the file has.
void ResetNewNames(RenameList& list);

}  // namespace quenlo
