#pragma once

#include <cstdint>
#include <string>

#include "core/rules/NameRule.h"

namespace quenlo {

// The choices of the 数字编号 rule.
struct NumberingOptions {
  // The name shape, 1 to 4:
  //   1: Text1 + the number padded with zeros to at least Digits digits
  //   2: the planned name + the number
  //   3: the number + Text2
  //   4: the number + the planned name
  std::int32_t Mode = 1;
  std::int32_t Start = 1;
  std::int32_t Digits = 1;  // 1 to 20, used by mode 1 only
  std::int32_t Step = 1;    // never 0
  std::string Text1;
  std::string Text2;
};

// Rewrites NewName of every entry, top row first, with a running number that
// starts at Start and grows by Step (wrapping around in 32 bits) after each
// entry. Modes 2 to 4 write the number plainly. A negative number has its
// minus sign in front of the zeros, and a number longer than the digit count
// is written in full. An entry whose new name would be no file name (see
// PlannedNameFault) keeps its planned name. No other field changes.
EntryRule NumberingRule(const NumberingOptions& options);
RuleOutcome ApplyNumbering(RenameList& list, const NumberingOptions& options, const Progress& progress = {},
                           const StopRequest& stop = {});

}  // namespace quenlo
