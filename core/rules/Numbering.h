#pragma once

#include <cstdint>
#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// Rewrites NewName of every entry, top row first, with a running number that
// starts at start and grows by step (wrapping around in 32 bits) after each
// entry. The name shape by mode (1 to 4):
//   1: text1 + the number padded with zeros to at least digits digits
//   2: the current NewName + the number
//   3: the number + text2
//   4: the number + the current NewName
// Modes 2 to 4 write the number plainly. A negative number has its minus sign
// in front of the zeros, and a number longer than the digit count is written
// in full. An entry whose new name would be no file name (see
// PlannedNameFault) keeps its planned name. No other field changes.
void ApplyNumbering(RenameList& list, std::int32_t mode, std::int32_t start, std::int32_t digits, std::int32_t step,
                    std::string_view text1, std::string_view text2);

}  // namespace quenlo
