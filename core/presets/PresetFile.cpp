/*
 * Turns a Preset into the text of its file and back. Each rule's options are named once, in
 * Fields, which a Writer walks to fill JSON and a Reader walks to fill an options struct. A step's
 * rule name is kRuleNames at the step's index in Step, so writing and reading go through the same
 * table. PresetText writes format, name and steps in that order. ParsePreset first checks the
 * envelope (an object, an integer format from 1 to kPresetFormatVersion, a steps array). It then
 * reads each step through ReadStep and checks it with StepFault, turning the first fault into a
 * PresetError that names the step's number.
 */
#include "core/presets/PresetFile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace quenlo {

namespace {

using Json = nlohmann::ordered_json;

// Pairs each enum value with its name in the file; the same list serves both directions, so a name
// written is always a name that can be read back.
template <class Enum>
using Names = std::initializer_list<std::pair<Enum, const char*>>;

// Each rule's options are listed once, in Fields below, and walked both ways:
// by a Writer into JSON and by a Reader out of it.
class Writer {
 public:
  explicit Writer(Json& out) : out_(out) {}
  template <class Value>
  void operator()(const char* key, const Value& value) {
    out_[key] = value;
  }
  template <class Enum>
  void Choice(const char* key, const Enum& value, Names<Enum> names) {
    // A value that no pair lists writes no key, and reading that step back would then fail with
    // the option reported as missing.
    for (const auto& [each, name] : names)
      if (each == value) out_[key] = name;
  }

 private:
  Json& out_;
};

// Reads one step's object into an options struct, throwing PresetError with the user's words on
// the first bad key. It records every key it reads so that RefuseOthers can run once all fields
// are done.
class Reader {
 public:
  explicit Reader(const Json& in) : in_(in) {}

  void operator()(const char* key, std::string& value) {
    // Only a JSON string is accepted; a number such as 12 is refused, not turned into text.
    value = Get(key, Json::value_t::string, "文本").get<std::string>();
  }
  void operator()(const char* key, bool& value) {
    value = Get(key, Json::value_t::boolean, "true 或 false").get<bool>();
  }
  // A 32-bit option takes INT32_MIN to INT32_MAX; a size option takes 0 to INT32_MAX, so -1 is
  // refused rather than wrapping to a huge count.
  void operator()(const char* key, std::int32_t& value) { value = static_cast<std::int32_t>(Integer(key, INT32_MIN)); }
  void operator()(const char* key, std::size_t& value) { value = static_cast<std::size_t>(Integer(key, 0)); }
  template <class Enum>
  void Choice(const char* key, Enum& value, Names<Enum> names) {
    // Names are compared byte for byte, so "GBK" does not match "gbk".
    const std::string name = Get(key, Json::value_t::string, "文本").get<std::string>();
    for (const auto& [each, known] : names)
      if (name == known) {
        value = each;
        return;
      }
    throw PresetError("选项“" + std::string(key) + "”的值“" + name + "”无法识别");
  }

  // Every key of the step that no field read.
  void RefuseOthers() const {
    // "rule" is read by ParsePreset, not by a field, so it is exempt; any other unread key, such
    // as a misspelt "startt", is refused.
    for (const auto& [key, value] : in_.items())
      if (key != "rule" && !read_.count(key)) throw PresetError("未知的选项“" + key + "”");
  }

 private:
  const Json& Get(const char* key, Json::value_t type, const char* what) {
    const auto found = in_.find(key);
    if (found == in_.end()) throw PresetError("缺少选项“" + std::string(key) + "”");
    // Any integer is a number; JSON's own kinds of number are one to the user.
    const bool integer = type == Json::value_t::number_integer && found->is_number_integer();
    if (!integer && found->type() != type) throw PresetError("选项“" + std::string(key) + "”应为" + what);
    // A key counts as read only once its type has passed.
    read_.insert(key);
    return *found;
  }
  // An integer between least and the most a 32-bit option holds.
  long long Integer(const char* key, long long least) {
    const Json& value = Get(key, Json::value_t::number_integer, "整数");
    constexpr long long most = std::numeric_limits<std::int32_t>::max();
    // Non-negative values are compared as unsigned and negatives as signed. For example,
    // 3000000000 fails against most, and -5 fails a size option's least of 0.
    const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= most
                                                 : value.get<long long>() >= least && value.get<long long>() <= most;
    if (!fits) throw PresetError("选项“" + std::string(key) + "”的值超出范围");
    // After the range check the value fits in 32 bits, so reading it as long long is exact for
    // both kinds.
    return value.get<long long>();
  }

  const Json& in_;
  std::set<std::string> read_;
};

// One list of each options struct's keys, chosen at compile time by O's type: O is const for
// writing and mutable for reading. Io supplies operator()(key, value) and Choice(key, value,
// names). Because the JSON keeps insertion order, a written step lists its keys in this order.
template <class Io, class O>
void Fields(Io& io, O& o) {
  if constexpr (std::is_same_v<std::remove_const_t<O>, NumberingOptions>) {
    io("mode", o.Mode);
    io("start", o.Start);
    io("digits", o.Digits);
    io("step", o.Step);
    io("text1", o.Text1);
    io("text2", o.Text2);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, PrefixSuffixOptions>) {
    io("prefix", o.Prefix);
    io("suffix", o.Suffix);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, NewExtOptions>) {
    io("extension", o.Ext);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, InsertDeleteOptions>) {
    io("deleting", o.deleting);
    io("text", o.text);
    io("count", o.count);
    io("position", o.position);
    io("fromEnd", o.fromEnd);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, ReplaceOptions>) {
    io("search", o.Search);
    io("replacement", o.Replacement);
    io("ignoreCase", o.IgnoreCase);
    io("regex", o.UseRegex);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, LetterCaseOptions>) {
    io("upper", o.ToUpper);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, GarbledRepairOptions>) {
    io.Choice(
        "encoding", o.Encoding,
        Names<SourceEncoding>{
            {SourceEncoding::Gbk, "gbk"}, {SourceEncoding::Big5, "big5"}, {SourceEncoding::ShiftJis, "shift-jis"}});
    io("invalidBytes", o.RepairInvalidBytes);
    io("misdecoded", o.RepairMisdecoded);
  } else if constexpr (std::is_same_v<std::remove_const_t<O>, ChineseConversionOptions>) {
    // simplifiedFrom and traditionalTo share one list of names.
    const Names<ChineseVariant> variants = {
        {ChineseVariant::Common, "common"}, {ChineseVariant::Taiwan, "taiwan"}, {ChineseVariant::HongKong, "hongkong"}};
    io.Choice("conversion", o.conversion,
              Names<ChineseConversion>{{ChineseConversion::ToSimplified, "to-simplified"},
                                       {ChineseConversion::ToTraditional, "to-traditional"},
                                       {ChineseConversion::ToPinyin, "to-pinyin"},
                                       {ChineseConversion::ToHalfWidth, "to-half-width"}});
    io.Choice("simplifiedFrom", o.simplifiedFrom, variants);
    io.Choice("traditionalTo", o.traditionalTo, variants);
    io.Choice(
        "tone", o.pinyin.tone,
        Names<PinyinTone>{{PinyinTone::None, "none"}, {PinyinTone::Mark, "mark"}, {PinyinTone::Number, "number"}});
    io("separator", o.pinyin.separator);
    io("capitalize", o.pinyin.capitalize);
    io("initialsOnly", o.pinyin.initialsOnly);
    io("asciiOnly", o.pinyin.asciiOnly);
    io("halfWidthPunctuation", o.halfWidthPunctuation);
  } else {
    // Only DateTimeOptions may reach this branch, so an alternative of Step that has no branch
    // above fails to compile.
    static_assert(std::is_same_v<std::remove_const_t<O>, DateTimeOptions>);
    io.Choice("source", o.Source, Names<TimeSource>{{TimeSource::Taken, "taken"}, {TimeSource::Modified, "modified"}});
    io.Choice("fallback", o.Fallback,
              Names<TakenFallback>{{TakenFallback::NameThenModified, "name-then-modified"},
                                   {TakenFallback::Modified, "modified"},
                                   {TakenFallback::Keep, "keep"}});
    io("format", o.Format);
    io.Choice(
        "placement", o.Placement,
        Names<TimePlacement>{
            {TimePlacement::Replace, "replace"}, {TimePlacement::Before, "before"}, {TimePlacement::After, "after"}});
    io("numberSameTimes", o.NumberSameTimes);
  }
}

// The rules by their names in the file, in the order of Step's alternatives.
constexpr const char* kRuleNames[] = {"numbering",   "prefix-suffix",  "new-extension", "insert-delete", "replace",
                                      "letter-case", "garbled-repair", "chinese",       "date-time"};
// This checks only the count; the order must also match Step's alternatives, because names are
// looked up by index both ways.
static_assert(std::size(kRuleNames) == std::variant_size_v<Step>);

// Recurses at compile time over Step's alternatives until rule equals kRuleNames[Index]. For
// example, "replace" stops at index 4 and reads a ReplaceOptions; reaching variant_size_v means no
// name matched.
template <std::size_t Index = 0>
Step ReadStep(const std::string& rule, const Json& in) {
  if constexpr (Index == std::variant_size_v<Step>) {
    throw PresetError("未知的规则“" + rule + "”");
  } else {
    if (rule != kRuleNames[Index]) return ReadStep<Index + 1>(rule, in);
    // Every field is then overwritten, since Reader requires each key to be present.
    std::variant_alternative_t<Index, Step> options;
    Reader reader(in);
    Fields(reader, options);
    // Runs after Fields so that read_ holds every key the rule uses.
    reader.RefuseOthers();
    return options;
  }
}

}  // namespace

std::string PresetText(const Preset& preset) {
  Json out;
  // The format goes first, so a reader can judge the version before anything else.
  out["format"] = kPresetFormatVersion;
  out["name"] = preset.Name;
  out["steps"] = Json::array();
  for (const Step& step : preset.Steps) {
    Json item;
    // The name comes from the alternative's index, the same index ReadStep searches.
    item["rule"] = kRuleNames[step.index()];
    Writer writer(item);
    std::visit([&writer](const auto& options) { Fields(writer, options); }, step);
    out["steps"].push_back(std::move(item));
  }
  // Bytes that are no UTF-8 (a name typed in no dialog) are kept readable
  // rather than failing the save.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Preset ParsePreset(std::string_view text) {
  Json in;
  try {
    in = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // error.byte is the byte offset that nlohmann reports for the failure.
    throw PresetError(std::string("不是有效的 JSON（第 ") + std::to_string(error.byte) + " 个字节处）");
  }
  // A missing name is allowed; format and steps are required.
  if (!in.is_object() || !in.contains("format") || !in.contains("steps")) throw PresetError("不是方案文件");
  const Json& format = in["format"];
  // A format that is not an integer, or is below 1, means the text is not a preset at all; a
  // format above the supported version gets its own message below.
  if (!format.is_number_integer() || format.get<long long>() < 1) throw PresetError("不是方案文件");
  if (format.get<long long>() > kPresetFormatVersion)
    throw PresetError("方案文件的格式版本为 " + std::to_string(format.get<long long>()) +
                      "，比本程序能读的版本新，请使用新版本的程序");
  if (!in["steps"].is_array()) throw PresetError("不是方案文件");

  Preset preset;
  // A name that is not a string is ignored rather than refused.
  if (in.contains("name") && in["name"].is_string()) preset.Name = in["name"].get<std::string>();
  std::size_t number = 0;
  for (const Json& item : in["steps"]) {
    ++number;
    // Steps are counted from 1 for the user.
    const std::string where = "第 " + std::to_string(number) + " 步：";
    try {
      if (!item.is_object() || !item.contains("rule") || !item["rule"].is_string()) throw PresetError("没有规则名");
      Step step = ReadStep(item["rule"].get<std::string>(), item);
      if (const std::string fault = StepFault(step); !fault.empty()) throw PresetError(fault);
      preset.Steps.push_back(std::move(step));
    } catch (const PresetError& error) {
      // The first bad step ends parsing, so no partial preset is ever returned.
      throw PresetError(where + error.what());
    }
  }
  return preset;
}

}  // namespace quenlo
