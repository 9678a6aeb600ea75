#pragma once

#include <string>
#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// The text with a-z changed to A-Z; every other character, Chinese, full-width
// and accented letters included, stays as it is.
std::string AsciiUpperCase(std::string_view text);
// The text with A-Z changed to a-z; every other character stays as it is.
std::string AsciiLowerCase(std::string_view text);

// NewName of every entry, in list order, becomes its ASCII upper case when
// toUpper is true, else its ASCII lower case.
void ApplyLetterCase(RenameList& list, bool toUpper);

}  // namespace quenlo
