#pragma once

#include <cstddef>
#include <string>

#include "core/list/RenameList.h"

namespace quenlo {

// How a number is added to a clashing name, before its extension.
enum class ClashSuffix {
  Underscore,              // name_1.jpg
  Parenthesized,           // name (1).jpg
  Hyphen,                  // name-1.jpg
  FullWidthParenthesized,  // name（1）.jpg
};

// The text added for the number n.
std::string ClashSuffixText(ClashSuffix suffix, std::size_t n);

struct ClashResolution {
  std::size_t numbered = 0;  // entries that got a number
  std::size_t kept = 0;      // clashing entries left as they were: no number made a name short enough
};

// Gives every entry that the conflict check marks for its planned path
// (another entry's planned path, a listed file that stays, or anything on
// disk outside the list) the lowest number that makes its path free, taking
// the entries in the order the run takes them: the entry that keeps the plain
// name is the one the run would have given it. A path counts as free when no
// entry has it as its old or planned path, no entry numbered before took it,
// and nothing is on disk there; so afterwards the check finds no clash, as of
// now. Entries whose planned name is no file name are left to the check.
ClashResolution ResolveClashes(RenameList& list, ClashSuffix suffix);

}  // namespace quenlo
