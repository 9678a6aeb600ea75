#include "core/rules/ChineseConversion.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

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

ChineseConversionOutcome ApplyChineseConversion(RenameList& list, ChineseData& data, const ChineseChoice& choice,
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
  // With only ASCII wanted, a result that still holds other characters
  // keeps its name; the characters are told, in the order first met.
  const bool asciiOnly = choice.conversion == ChineseConversion::ToPinyin && choice.pinyin.asciiOnly;
  std::atomic<std::size_t> unsound{0}, notAscii{0};
  std::mutex lock;
  std::vector<std::pair<std::size_t, char32_t>> leftOver;  // position of the entry, character
  ForEachInParallel(
      list.Count(),
      [&](std::size_t begin, std::size_t end) {
        std::string out;
        std::size_t unsoundHere = 0, notAsciiHere = 0;
        std::vector<std::pair<std::size_t, char32_t>> leftHere;
        for (std::size_t pos = begin; pos < end; ++pos) {
          RenameEntry& entry = list.EntryAt(pos);
          if (!MayConvert(entry.NewName)) continue;
          const bool converted = convert(entry.NewName, out);
          const std::string_view result = converted ? std::string_view(out) : std::string_view(entry.NewName);
          if (asciiOnly && !IsAscii(result)) {
            ++notAsciiHere;
            ForEachChar(result, [&](Utf8Char c, std::size_t) {
              if (c.code >= 0x80) leftHere.emplace_back(pos, c.code);
            });
            continue;
          }
          if (!converted) continue;
          if (IsSoundRuleResult(out, entry.NewExt))
            entry.NewName.swap(out);
          else
            ++unsoundHere;
        }
        unsound += unsoundHere;
        notAscii += notAsciiHere;
        const std::lock_guard<std::mutex> hold(lock);
        leftOver.insert(leftOver.end(), leftHere.begin(), leftHere.end());
      },
      progress);
  std::stable_sort(leftOver.begin(), leftOver.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ChineseConversionOutcome outcome{unsound, notAscii, {}};
  for (const auto& [pos, c] : leftOver)
    if (std::find(outcome.NotAsciiChars.begin(), outcome.NotAsciiChars.end(), c) == outcome.NotAsciiChars.end())
      outcome.NotAsciiChars.push_back(c);
  return outcome;
}

}  // namespace quenlo
