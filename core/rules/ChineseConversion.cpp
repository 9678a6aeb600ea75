#include "core/rules/ChineseConversion.h"

#include <functional>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/HalfWidth.h"
#include "core/text/Utf8.h"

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

EntryRule ChineseConversionRule(const ChineseConversionOptions& options, ChineseData& data) {
  // One converter serves every thread; each namer holds a share of it.
  std::function<bool(std::string_view, std::string&)> convert;
  switch (options.conversion) {
    case ChineseConversion::ToSimplified:
    case ChineseConversion::ToTraditional: {
      const ScriptConverter& script = data.Script(
          options.conversion,
          options.conversion == ChineseConversion::ToSimplified ? options.simplifiedFrom : options.traditionalTo);
      convert = [&script](std::string_view text, std::string& out) { return script.Convert(text, out); };
      break;
    }
    case ChineseConversion::ToPinyin: {
      auto speller = std::make_shared<const PinyinSpeller>(data.Pinyin(), options.pinyin);
      convert = [speller](std::string_view text, std::string& out) { return speller->Convert(text, out); };
      break;
    }
    case ChineseConversion::ToHalfWidth:
      convert = [punctuation = options.halfWidthPunctuation](std::string_view text, std::string& out) {
        return ToHalfWidth(text, punctuation, out);
      };
      break;
  }
  EntryRule rule;
  rule.Parallel = true;
  rule.Lengthy = true;
  rule.MakeNamer = Namers([convert = std::make_shared<const decltype(convert)>(std::move(convert))] {
    return [convert](const RenameEntry&, std::size_t, std::string_view name, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      return MayConvert(name) && (*convert)(name, out.Name) ? Renamed::Name : Renamed::No;
    };
  });
  return rule;
}

RuleOutcome ApplyChineseConversion(RenameList& list, const ChineseConversionOptions& options, ChineseData& data,
                                   const Progress& progress, const StopRequest& stop) {
  return ApplyRule(list, ChineseConversionRule(options, data), progress, stop);
}

}  // namespace quenlo
