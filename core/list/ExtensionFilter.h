#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/list/RenameList.h"

namespace quenlo {

// The old extensions of the list, each once, in the order in which they first
// appear from the top. Extensions that differ only in letter case (Unicode
// simple upper-case mapping per character) count as one and are kept as the
// first entry writes them; an empty extension is one value like any other.
std::vector<std::string> DistinctExtensions(const RenameList& list);

// Removes every entry whose old extension is not exactly ext, letter case
// included; the others keep their order and their selection.
void KeepOnlyExtension(RenameList& list, std::string_view ext);

}  // namespace quenlo
