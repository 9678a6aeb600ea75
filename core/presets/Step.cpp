/*
 * Gives three views of a Step: StepRule builds the rule that renames entries, DescribeStep writes
 * a one-line summary in Chinese, and StepFault returns the first value a dialog would refuse
 * (empty when there is none). Each view is a std::visit over an Overloaded set with one lambda per
 * alternative. An alternative left without a lambda therefore fails to compile rather than being
 * passed over.
 */
#include "core/presets/Step.h"

#include "core/list/PlannedName.h"
#include "core/rules/RegexReplace.h"

namespace quenlo {

namespace {

// Joins the call operators of several lambdas into one overload set for std::visit.
template <class... Ways>
struct Overloaded : Ways... {
  using Ways::operator()...;
};

std::string Quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// The fault of a text that the rule puts into names as it is: like the
// dialogs, only a "/" is refused; an empty text or a dot is a fine part of a
// name.
std::string NameTextFault(std::string_view text, std::string_view what) {
  // Only a "/" counts here; any other fault PlannedNameFault finds in text is accepted.
  if (PlannedNameFault(text, {}) != NameFault::HoldsSeparator) return {};
  return std::string(what) + "含有“/”";
}

// Common, and any value not listed, is described as the common variant.
const char* VariantWords(ChineseVariant variant) {
  switch (variant) {
    case ChineseVariant::Taiwan: return "台湾正体";
    case ChineseVariant::HongKong: return "香港繁体";
    case ChineseVariant::Common: break;
  }
  return "通用";
}

std::string DescribeChinese(const ChineseConversionOptions& options) {
  switch (options.conversion) {
    case ChineseConversion::ToSimplified:
      return std::string("繁体→简体（") + VariantWords(options.simplifiedFrom) + "）";
    case ChineseConversion::ToTraditional:
      return std::string("简体→繁体（") + VariantWords(options.traditionalTo) + "）";
    case ChineseConversion::ToPinyin: {
      const PinyinOptions& pinyin = options.pinyin;
      std::string words = "汉字→拼音（";
      // With initials only, the tone is left out of the description.
      if (pinyin.initialsOnly) {
        words += "只用首字母";
      } else {
        words += pinyin.tone == PinyinTone::Mark     ? "声调：符号"
                 : pinyin.tone == PinyinTone::Number ? "声调：数字"
                                                     : "声调：不标";
      }
      // An empty separator and a space get words; any other separator is shown as itself.
      words += pinyin.separator.empty()  ? "，分隔：无"
               : pinyin.separator == " " ? "，分隔：空格"
                                         : "，分隔：" + pinyin.separator;
      if (pinyin.capitalize) words += "，首字母大写";
      return words + "）";
    }
    case ChineseConversion::ToHalfWidth: break;
  }
  return options.halfWidthPunctuation ? "全角→半角（中文标点也转换）" : "全角→半角";
}

}  // namespace

// chinese is handed only to the Chinese conversion rule.
EntryRule StepRule(const Step& step, ChineseData& chinese) {
  return std::visit(Overloaded{
                        [](const NumberingOptions& o) { return NumberingRule(o); },
                        [](const PrefixSuffixOptions& o) { return PrefixSuffixRule(o); },
                        [](const NewExtOptions& o) { return NewExtRule(o); },
                        [](const InsertDeleteOptions& o) { return InsertDeleteRule(o); },
                        [](const ReplaceOptions& o) { return ReplaceRule(o); },
                        [](const LetterCaseOptions& o) { return LetterCaseRule(o); },
                        [](const GarbledRepairOptions& o) { return GarbledRepairRule(o); },
                        [&chinese](const ChineseConversionOptions& o) { return ChineseConversionRule(o, chinese); },
                        [](const DateTimeOptions& o) { return DateTimeRule(o); },
                    },
                    step);
}

std::string DescribeStep(const Step& step) {
  return std::visit(Overloaded{
                        [](const NumberingOptions& o) {
                          const std::string number = "数字";
                          // Modes 1 to 3 have their own shapes; 4, or any other value, is
                          // described as number followed by file name.
                          const std::string shape = o.Mode == 1   ? Quoted(o.Text1) + "＋" + number
                                                    : o.Mode == 2 ? "文件名＋" + number
                                                    : o.Mode == 3 ? number + "＋" + Quoted(o.Text2)
                                                                  : number + "＋文件名";
                          std::string words = "数字编号：" + shape + "，从 " + std::to_string(o.Start) +
                                              " 开始，步长 " + std::to_string(o.Step);
                          // Only the first shape pads the number with zeros.
                          if (o.Mode == 1) words += "，" + std::to_string(o.Digits) + " 位";
                          return words;
                        },
                        [](const PrefixSuffixOptions& o) {
                          return "前缀后缀：" + Quoted(o.Prefix) + "＋文件名＋" + Quoted(o.Suffix);
                        },
                        [](const NewExtOptions& o) { return "修改扩展名：" + Quoted(o.Ext); },
                        [](const InsertDeleteOptions& o) {
                          const std::string where = std::string(o.fromEnd ? "从末尾" : "从开头") + "第 " +
                                                    std::to_string(o.position) + " 个字符处";
                          return "插入或删除字符：" + where +
                                 (o.deleting ? "删除 " + std::to_string(o.count) + " 个字符" : "插入" + Quoted(o.text));
                        },
                        [](const ReplaceOptions& o) {
                          std::string words = "字符替换：" + Quoted(o.Search) + "→" + Quoted(o.Replacement);
                          // The checks run from most specific to least: regex with case kept, then
                          // regex, then case kept alone.
                          if (o.UseRegex && !o.IgnoreCase) return words + "（正则表达式，区分大小写）";
                          if (o.UseRegex) return words + "（正则表达式）";
                          if (!o.IgnoreCase) return words + "（区分大小写）";
                          return words;
                        },
                        [](const LetterCaseOptions& o) {
                          return std::string("字符大小写：") + (o.ToUpper ? "全部转换成大写" : "全部转换成小写");
                        },
                        [](const GarbledRepairOptions& o) {
                          std::string words = "修复乱码文件名：";
                          words += o.Encoding == SourceEncoding::Big5       ? "Big5"
                                   : o.Encoding == SourceEncoding::ShiftJis ? "Shift-JIS"
                                                                            : "GBK/GB18030";
                          // Both kinds of repair, either one, or neither with no note.
                          if (o.RepairInvalidBytes && o.RepairMisdecoded)
                            return words + "（非 UTF-8 字节、被误解码的名称）";
                          if (o.RepairInvalidBytes) return words + "（非 UTF-8 字节）";
                          if (o.RepairMisdecoded) return words + "（被误解码的名称）";
                          return words;
                        },
                        [](const ChineseConversionOptions& o) { return "中文转换：" + DescribeChinese(o); },
                        [](const DateTimeOptions& o) {
                          // Any source other than Modified is described as the time taken; the
                          // fallback is not described.
                          std::string words = std::string("日期时间命名：") +
                                              (o.Source == TimeSource::Modified ? "修改时间" : "拍摄时间") + "，格式" +
                                              Quoted(o.Format) + "，" +
                                              (o.Placement == TimePlacement::Before  ? "加在文件名前"
                                               : o.Placement == TimePlacement::After ? "加在文件名后"
                                                                                     : "替换文件名");
                          if (o.NumberSameTimes) words += "，同一时间的文件依次加上 _1、_2…";
                          return words;
                        },
                    },
                    step);
}

// Each lambda stops at its first fault, so at most one reason is returned.
std::string StepFault(const Step& step) {
  return std::visit(Overloaded{
                        [](const NumberingOptions& o) -> std::string {
                          // Step may be negative; only 0 is refused, since it would give every
                          // file the same number.
                          if (o.Mode < 1 || o.Mode > 4) return "数字编号的方式应为 1 到 4";
                          if (o.Digits < 1 || o.Digits > 20) return "编号位数应为 1 到 20";
                          if (o.Step == 0) return "编号增量不能为 0";
                          // Only the chosen shape's text goes into the names.
                          if (o.Mode == 1) return NameTextFault(o.Text1, "编号的文字");
                          if (o.Mode == 3) return NameTextFault(o.Text2, "编号的文字");
                          return {};
                        },
                        [](const PrefixSuffixOptions& o) {
                          // The suffix is checked only when the prefix has no fault.
                          std::string fault = NameTextFault(o.Prefix, "前缀");
                          return fault.empty() ? NameTextFault(o.Suffix, "后缀") : fault;
                        },
                        [](const NewExtOptions& o) { return NameTextFault(o.Ext, "扩展名"); },
                        [](const InsertDeleteOptions& o) -> std::string {
                          constexpr std::size_t kMost = 0x7fffffff;  // what the dialog's boxes take
                          if (o.position > kMost) return "位置太大";
                          // The count is checked only when deleting, and the text only when
                          // inserting.
                          if (o.deleting && (o.count < 1 || o.count > kMost)) return "删除的个数应大于 0";
                          return o.deleting ? std::string() : NameTextFault(o.text, "插入的文本");
                        },
                        [](const ReplaceOptions& o) -> std::string {
                          if (o.UseRegex) {
                            try {
                              // Building a RegexReplacer compiles the pattern, and its RegexError
                              // text becomes the fault; the replacement is then still checked for
                              // "/". A plain search text is not checked.
                              const RegexReplacer check(o.Search, o.Replacement, o.IgnoreCase);
                            } catch (const RegexError& error) {
                              return error.what();
                            }
                          }
                          return NameTextFault(o.Replacement, "替换的文本");
                        },
                        [](const LetterCaseOptions&) { return std::string(); },
                        [](const GarbledRepairOptions&) { return std::string(); },
                        [](const ChineseConversionOptions& o) -> std::string {
                          const std::string& separator = o.pinyin.separator;
                          // An empty separator, a space, "_" or "-" is accepted; anything else is
                          // refused.
                          if (!separator.empty() && separator != " " && separator != "_" && separator != "-")
                            return "拼音的分隔只能是空格、“_”或“-”";
                          return {};
                        },
                        [](const DateTimeOptions& o) -> std::string {
                          // An empty format is refused; otherwise only a "/" in it is a fault.
                          if (o.Format.empty()) return "时间格式为空";
                          return NameTextFault(o.Format, "时间格式");
                        },
                    },
                    step);
}

}  // namespace quenlo
