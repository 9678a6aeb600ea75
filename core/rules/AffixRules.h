#pragma once

#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// With both rules, an entry whose planned name would become no file name (see
// PlannedNameFault) keeps the planned name it has.

// Puts prefix before and suffix after NewName of every entry, building on the
// planned name as it stands, so repeating the rule accumulates. The texts are
// used as given; an empty one adds nothing. No other field changes.
void ApplyPrefixSuffix(RenameList& list, std::string_view prefix, std::string_view suffix);

// Gives every file's entry the NewExt ext, exactly as given (with its dot,
// if any); a folder's extension stays empty. No other field changes.
void ApplyNewExt(RenameList& list, std::string_view ext);

}  // namespace quenlo
