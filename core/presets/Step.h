#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/rules/AffixRules.h"
#include "core/rules/ChineseConversion.h"
#include "core/rules/DateTimeNaming.h"
#include "core/rules/GarbledNames.h"
#include "core/rules/InsertDelete.h"
#include "core/rules/LetterCase.h"
#include "core/rules/NameRule.h"
#include "core/rules/Numbering.h"
#include "core/rules/Replacement.h"

namespace quenlo {

// One confirmed name rule with the options its dialog gave it: a step of the
// work done on a list, which a 方案 keeps to do again. The manual rename of
// one entry is no step: it belongs to that file.
using Step = std::variant<NumberingOptions, PrefixSuffixOptions, NewExtOptions, InsertDeleteOptions, ReplaceOptions,
                          LetterCaseOptions, GarbledRepairOptions, ChineseConversionOptions, DateTimeOptions>;

// A named, ordered list of steps.
struct Preset {
  std::string Name;
  std::vector<Step> Steps;
};

// The rule a step applies, as its dialog's 确定 makes it. May throw as that
// rule's making does (RegexError, ChineseDataError).
EntryRule StepRule(const Step& step, ChineseData& chinese);

// The step in the user's words: "数字编号：文件名＋数字，从 1 开始，步长 1".
std::string DescribeStep(const Step& step);

// Why the step's dialog would refuse its options, in the user's words; empty
// when it would take them. Options read from a file are checked so before any
// of them is used.
std::string StepFault(const Step& step);

}  // namespace quenlo
