#pragma once

#include <string_view>

#include "RenameList.h"

namespace quenlo {

// Sets the entry's planned name from a typed full file name, split as an added
// file's path is: NewExt runs from the last dot after the last separator,
// NewName is everything before it (the whole text when there is no such dot).
// A folder's entry takes the whole text as its name, and no extension.
void ApplyManualName(RenameEntry& entry, std::string_view typedName);

// Every entry's planned name and extension become its old ones again; Status
// keeps what an earlier run wrote into it.
void ResetNewNames(RenameList& list);

}  // namespace quenlo
