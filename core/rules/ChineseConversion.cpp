#include "core/rules/ChineseConversion.h"

#include <atomic>
#include <functional>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/HalfWidth.h"
#include "core/list/PlannedName.h"
#include "core/text/Utf8.h"
#include "core/util/ParallelWork.h"

namespace quenlo {

namespace {

// Only a name with a character outside ASCII can change, and only valid
// UTF-8 without a NUL is handed to a conversion.
bool MayConvert(std::string_view name) {
  bool wide = false;
  for (const char c : name) {
    if (c == '\0') return false;
    wide = wide || static_cast<unsigned char>(c) >= 0x80;
  }
  return wide && IsValidUtf8(name);
}

}  // namespace

std::size_t ApplyChineseConversion(RenameList& list, ChineseData& data, const ChineseChoice& choice,
                                   const Progress& progress) {
  std::function<bool(std::string_view, std::string&)> convert;
  std::unique_ptr<PinyinSpeller> speller;
  switch (choice.conversion) {
    case ChineseConversion::ToSimplified:
    case ChineseConversion::ToTraditional: {
      const ScriptConverter& script =
          data.Script(choice.conversion, choice.conversion == ChineseConversion::ToSimplified ? choice.simplifiedFrom
                                                                                              : choice.traditionalTo);
      convert = [&script](std::string_view text, std::string& out) { return script.Convert(text, out); };
      break;
    }
    case ChineseConversion::ToPinyin:
      speller = std::make_unique<PinyinSpeller>(data.Pinyin(), choice.pinyin);
      convert = [&speller](std::string_view text, std::string& out) { return speller->Convert(text, out); };
      break;
    case ChineseConversion::ToHalfWidth:
      convert = [punctuation = choice.halfWidthPunctuation](std::string_view text, std::string& out) {
        return ToHalfWidth(text, punctuation, out);
      };
      break;
  }
  std::atomic<std::size_t> kept{0};
  ForEachInParallel(
      list.Count(),
      [&](std::size_t begin, std::size_t end) {
        std::string out;
        std::size_t keptHere = 0;
        for (std::size_t pos = begin; pos < end; ++pos) {
          RenameEntry& entry = list.EntryAt(pos);
          if (!MayConvert(entry.NewName) || !convert(entry.NewName, out)) continue;
          if (IsSoundRuleResult(out, entry.NewExt))
            entry.NewName.swap(out);
          else
            ++keptHere;
        }
        kept += keptHere;
      },
      progress);
  return kept;
}

}  // namespace quenlo
