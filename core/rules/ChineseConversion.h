#pragma once

#include "core/chinese/ChineseData.h"
#include "core/chinese/PinyinSpelling.h"
#include "core/rules/NameRule.h"

namespace quenlo {

// The choices of the 中文转换 rule.
struct ChineseConversionOptions {
  ChineseConversion conversion = ChineseConversion::ToSimplified;
  ChineseVariant simplifiedFrom = ChineseVariant::Common;  // the Traditional form names come in
  ChineseVariant traditionalTo = ChineseVariant::Common;   // the Traditional form names get
  PinyinOptions pinyin;
  bool halfWidthPunctuation = false;  // also 。、「」《》“” and the like
};

// Applies the chosen conversion to the planned name of every entry; the
// planned extension stays. A name stays as it is when it is not valid UTF-8,
// and when its conversion would be no sound name (IsSoundRuleResult), which
// is counted as Kept. With pinyin in ASCII alone, a result that still holds
// other characters keeps its name too: counted in the rule's one count
// (kNotAsciiCount), whose items are those characters, each once, in list
// order. The data the conversion needs is loaded when the rule is made, so
// ChineseDataError leaves every entry as it was. The work is shared among
// the cores.
EntryRule ChineseConversionRule(const ChineseConversionOptions& options, ChineseData& data);
RuleOutcome ApplyChineseConversion(RenameList& list, const ChineseConversionOptions& options, ChineseData& data,
                                   const Progress& progress = {}, const StopRequest& stop = {});

}  // namespace quenlo
