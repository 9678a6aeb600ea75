/*
 * Makes the 中文转换 rule by choosing one conversion function for the options and sharing it among all
 * namers, each of which converts one planned name. A name with no byte at or above 0x80, with a
 * NUL, or that is invalid UTF-8 is skipped before any conversion. In pinyin ASCII-only mode, a
 * result that still holds other characters is refused, and those characters are recorded in the
 * rule's single count.
 */
#include "core/rules/ChineseConversion.h"

#include <functional>
#include <memory>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/HalfWidth.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// Only a name with a character outside ASCII can change, and only valid
// UTF-8 without a NUL is handed to a conversion.
bool MayConvert(std::string_view name) {
  // A NUL refuses the name at once. The UTF-8 check runs only after a byte at or above 0x80 was
  // seen, so a pure ASCII name like "photo1" costs one pass.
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
      // The converter is held by reference, not copied, so it must stay alive for as long as the
      // rule is used.
      convert = [&script](std::string_view text, std::string& out) { return script.Convert(text, out); };
      break;
    }
    case ChineseConversion::ToPinyin: {
      // The speller is built once from the loaded pinyin data and shared by pointer, so every
      // namer uses the same one.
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
  // With only ASCII wanted, a result that still holds other characters
  // keeps its name; the characters are told.
  const bool asciiOnly = options.conversion == ChineseConversion::ToPinyin && options.pinyin.asciiOnly;
  EntryRule rule;
  rule.Parallel = true;
  rule.Lengthy = true;
  if (asciiOnly)
    rule.Counts = {
        {.Words = "有 %1 个文件的新名称含有不能转换为 ASCII 的字符（%2），名称未改变。", .KeptReason = true}};
  // Moving convert into a shared_ptr means each namer the factory makes copies only a pointer to
  // one function.
  rule.MakeNamer = Namers([convert = std::make_shared<const decltype(convert)>(std::move(convert)), asciiOnly] {
    return [convert, asciiOnly](const RenameEntry&, std::size_t pos, std::string_view name, std::string_view,
                                NameAndExt& out, RuleOutcome& tally) {
      if (!MayConvert(name)) return Renamed::No;
      const bool converted = (*convert)(name, out.Name);
      // When conversion fails, the original name is what gets tested. Since MayConvert passed,
      // that name holds non-ASCII, so in ASCII-only mode it is still counted.
      const std::string_view result = converted ? std::string_view(out.Name) : name;
      if (asciiOnly && !IsAscii(result)) {
        RuleCount& notAscii = tally.Counts[0];
        ++notAscii.Count;
        // Adds each non-ASCII character as an item under this entry's position; a result "zhang三"
        // adds "三".
        ForEachChar(result, [&](Utf8Char c, std::size_t at) {
          if (c.code >= 0x80) notAscii.AddItem(pos, result.substr(at, c.length));
        });
        return Renamed::No;
      }
      return converted ? Renamed::Name : Renamed::No;
    };
  });
  return rule;
}

RuleOutcome ApplyChineseConversion(RenameList& list, const ChineseConversionOptions& options, ChineseData& data,
                                   const Progress& progress, const StopRequest& stop) {
  return ApplyRule(list, ChineseConversionRule(options, data), progress, stop);
}

}  // namespace quenlo
