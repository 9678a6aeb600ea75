#pragma once

#include <cstddef>

#include "core/rules/NameRule.h"

namespace quenlo {

// Which runs of ASCII digits in a name get leading zeros.
enum class PaddedNumbers { First, Last, All };

// The choice of the 数字补零 rule.
struct NumberPaddingOptions {
  std::size_t Digits = 3;
  PaddedNumbers Which = PaddedNumbers::Last;
};

// Pads runs of ASCII digits in NewName of every entry, in list order, with
// leading zeros to Digits digits: 第5集 becomes 第005集 with 3 digits. A run
// as long as Digits or longer stays as it is; full-width digits are no
// digits here. NewExt stays. A name without digits is left as it is and not
// counted. A result that is no sound name (IsSoundRuleResult: too long, for
// one) leaves the entry's planned name as it was and is counted as Kept.
EntryRule NumberPaddingRule(const NumberPaddingOptions& options);
RuleOutcome ApplyNumberPadding(RenameList& list, const NumberPaddingOptions& options, const Progress& progress = {},
                               const StopRequest& stop = {});

}  // namespace quenlo
