#pragma once

#include <cstddef>

#include "core/list/RenameList.h"

namespace quenlo {

// Which runs of ASCII digits in a name get leading zeros.
enum class PaddedNumbers { First, Last, All };

// Pads runs of ASCII digits in NewName of every entry, in list order, with
// leading zeros to digits digits: 第5集 becomes 第005集 with 3 digits. A run
// as long as digits or longer stays as it is; full-width digits are no
// digits here. NewExt stays. A name without digits is left as it is and not
// counted. A result that is no sound name (IsSoundRuleResult: too long, for
// one) leaves the entry's planned name as it was; returns how many were left
// so.
std::size_t ApplyNumberPadding(RenameList& list, std::size_t digits, PaddedNumbers which);

}  // namespace quenlo
