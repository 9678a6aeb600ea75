#pragma once

#include <string>
#include <string_view>

#include "core/rules/NameRule.h"

namespace quenlo {

// The text with a-z changed to A-Z; every other character, Chinese, full-width
// and accented letters included, stays as it is.
std::string AsciiUpperCase(std::string_view text);
// The text with A-Z changed to a-z; every other character stays as it is.
std::string AsciiLowerCase(std::string_view text);

// The choice of the 字符大小写 rule.
struct LetterCaseOptions {
  bool ToUpper = false;  // false: lower case
};

// NewName of every entry, in list order, becomes its ASCII upper case, or its
// ASCII lower case.
EntryRule LetterCaseRule(const LetterCaseOptions& options);
RuleOutcome ApplyLetterCase(RenameList& list, const LetterCaseOptions& options, const Progress& progress = {},
                            const StopRequest& stop = {});

}  // namespace quenlo
