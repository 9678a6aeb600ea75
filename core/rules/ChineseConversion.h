#pragma once

#include <cstddef>
#include <string>

#include "core/chinese/ChineseData.h"
#include "core/chinese/PinyinSpelling.h"
#include "core/list/RenameList.h"
#include "core/util/Progress.h"

namespace quenlo {

// The choices of the 中文转换 rule.
struct ChineseChoice {
  ChineseConversion conversion = ChineseConversion::ToSimplified;
  ChineseVariant simplifiedFrom = ChineseVariant::Common;  // the Traditional form names come in
  ChineseVariant traditionalTo = ChineseVariant::Common;   // the Traditional form names get
  PinyinOptions pinyin;
  bool halfWidthPunctuation = false;  // also 。、「」《》“” and the like
};

struct ChineseConversionOutcome {
  std::size_t Unsound = 0;  // entries that kept their names: the result would be no sound name
  // Entries that kept their names because, with only ASCII wanted, their
  // result still holds other characters; and those characters, each once, in
  // the order first met.
  std::size_t NotAscii = 0;
  std::u32string NotAsciiChars;
};

// Applies the chosen conversion to the planned name of every entry, in list
// order; the planned extension stays. A name stays as it is when it is not
// valid UTF-8 or when its conversion would be no sound name (IsSoundRuleResult).
// The data the conversion needs is loaded first, so ChineseDataError leaves
// every entry as it was. The work is shared among the cores; progress hears
// of it on the calling thread.
ChineseConversionOutcome ApplyChineseConversion(RenameList& list, ChineseData& data, const ChineseChoice& choice,
                                                const Progress& progress = {});

}  // namespace quenlo
