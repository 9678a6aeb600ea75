#pragma once

#include <string>
#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// The text with every occurrence of search replaced by replacement, from left
// to right, without overlap and without searching the inserted text again.
// Matches are made of whole characters. With ignoreCase, characters are
// compared by their simple upper-case mapping (Greek, Cyrillic and full-width
// letters included); the text outside the matches and the replacement keep
// their own letter case. An empty search text changes nothing.
std::string ReplaceAllOccurrences(std::string_view text, std::string_view search, std::string_view replacement,
                                  bool ignoreCase);

// NewName of every entry, in list order, becomes ReplaceAllOccurrences of it,
// unless that would be no file name (see PlannedNameFault): then the entry
// keeps its planned name.
void ApplyReplace(RenameList& list, std::string_view oldText, std::string_view newText, bool ignoreCase);

}  // namespace quenlo
