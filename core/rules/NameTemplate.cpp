/*
 * Turns a template's text into parts, each either a run of literal text or a bracketed field with
 * its options, and stops at the first fault with the character position and a message. Positions
 * count UTF-8 characters from 1, so a fault points where the person sees it, and "[[" and "]]"
 * stand for one bracket each. The constructor keeps the fault and clears the parts when there is
 * one, so a faulty template has no parts. Uses and UsesTags then look over those parts.
 */
#include "core/rules/NameTemplate.h"

#include <algorithm>
#include <iterator>

#include "core/text/IntegerText.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// Each field's name as typed between the brackets, which Parse looks up, beside a written form of
// the field. UsesTags takes every field from Artist on as a tag, so the order of TemplateField
// matters.
constexpr TemplateFieldSpelling kSpellings[] = {
    {TemplateField::Name, "原名", "[原名]"},
    {TemplateField::Extension, "扩展名", "[扩展名]"},
    {TemplateField::Folder, "父文件夹", "[父文件夹]"},
    {TemplateField::UpperFolder, "上级文件夹", "[上级文件夹]"},
    {TemplateField::Number, "序号", "[序号:1,1,3]"},
    {TemplateField::TakenTime, "拍摄时间", "[拍摄时间:yyyyMMdd_HHmmss]"},
    {TemplateField::ModifiedTime, "修改时间", "[修改时间:yyyyMMdd_HHmmss]"},
    {TemplateField::Artist, "歌手", "[歌手]"},
    {TemplateField::Title, "标题", "[标题]"},
    {TemplateField::Album, "专辑", "[专辑]"},
    {TemplateField::AlbumArtist, "专辑歌手", "[专辑歌手]"},
    {TemplateField::Track, "音轨", "[音轨:2]"},
    {TemplateField::Disc, "碟号", "[碟号]"},
    {TemplateField::Year, "年份", "[年份]"},
    {TemplateField::Genre, "流派", "[流派]"},
};

// A time without a format of its own is written as the date-time rule
// writes it by default.
constexpr std::string_view kDefaultTimeFormat = "yyyyMMdd_HHmmss";
constexpr std::int32_t kMaxDigits = 20;

// Counts characters rather than bytes: "[序号]" is 8 bytes but 4 characters.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  ForEachChar(text, [&](Utf8Char, std::size_t) { ++count; });
  return count;
}

std::string At(std::size_t position) { return "第 " + std::to_string(position) + " 个字符处的"; }

// Reads a count of digits: 1 to 20.
bool ReadDigits(std::string_view text, std::int32_t& digits) {
  const std::optional<std::int32_t> value = ReadIntegerText(text);
  if (!value || *value < 1 || *value > kMaxDigits) return false;
  digits = *value;
  return true;
}

// Reads a field's options into part; false when they do not suit it.
bool ReadOptions(const std::optional<std::string_view>& options, NameTemplate::Part& part) {
  switch (*part.Field) {
    case TemplateField::Number: {
      if (!options) return true;
      // start,step,digits; any of them may be left out.
      std::string_view rest = *options;
      // An empty option keeps the part's value. "5,,4" sets Start to 5 and Digits to 4 and leaves
      // Step as it was.
      std::int32_t* const values[] = {&part.Start, &part.Step, &part.Digits};
      for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::size_t comma = rest.find(',');
        const std::string_view value = rest.substr(0, comma);
        if (!Trim(value).empty()) {
          if (i == 2) {
            if (!ReadDigits(value, part.Digits)) return false;
          } else if (const std::optional<std::int32_t> number = ReadIntegerText(value)) {
            *values[i] = *number;
          } else {
            return false;
          }
        }
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
      }
      // Reached only when a comma follows the third option: "5,2,3,1" is refused.
      return false;  // a fourth option
    }
    case TemplateField::TakenTime:
    // With no options the default format is used, but "[拍摄时间:]" gives an empty format and is
    // refused.
    case TemplateField::ModifiedTime: part.Text = options ? *options : kDefaultTimeFormat; return !part.Text.empty();
    case TemplateField::Track:
    case TemplateField::Disc: return !options || ReadDigits(*options, part.Digits);
    // Every other field refuses options, even an empty one after a colon such as "[原名:]".
    default: return !options;
  }
}

}  // namespace

std::span<const TemplateFieldSpelling> TemplateFieldSpellings() { return kSpellings; }

NameTemplate::NameTemplate(std::string_view text) : fault_(Parse(text)) {
  if (fault_) parts_.clear();
}

std::optional<TemplateFault> NameTemplate::Parse(std::string_view text) {
  // Position 0 marks a fault that belongs to no character.
  if (text.empty()) return TemplateFault{0, "请输入模板。"};
  std::string literal;
  const auto endLiteral = [&] {
    if (literal.empty()) return;
    parts_.push_back(Part{std::nullopt, std::move(literal)});
    literal.clear();
  };
  const auto refuse = [](std::size_t position, const std::string& why) {
    return TemplateFault{position, At(position) + why};
  };
  std::size_t position = 1;  // of the character at pos
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view rest = text.substr(pos);
    // A doubled bracket adds one bracket to the literal text but moves two characters on.
    if (rest.starts_with("[[") || rest.starts_with("]]")) {
      literal += rest.front();
      pos += 2;
      position += 2;
      continue;
    }
    if (rest.front() == kPathSeparator) return refuse(position, "“/”不能用在文件名中");
    if (rest.front() == ']') return refuse(position, "“]”没有对应的“[”");
    if (rest.front() != '[') {
      // An ASCII byte is a whole character. Any other lead byte takes the length its UTF-8
      // sequence decodes to.
      const std::size_t length = static_cast<unsigned char>(rest.front()) < 0x80 ? 1 : DecodeChar(text, pos).length;
      literal.append(rest.substr(0, length));
      pos += length;
      ++position;
      continue;
    }
    // The first "]" closes the field, so a field's options cannot hold one.
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return refuse(position, "“[”没有对应的“]”");
    const std::string_view written = rest.substr(0, close + 1);  // "[...]"
    const std::string_view inside = written.substr(1, close - 1);
    const std::size_t colon = inside.find(':');
    const std::string_view name = inside.substr(0, colon);
    const auto spelling = std::find_if(std::begin(kSpellings), std::end(kSpellings),
                                       [&](const TemplateFieldSpelling& s) { return s.Name == name; });
    if (spelling == std::end(kSpellings)) return refuse(position, "字段“" + std::string(written) + "”不存在");
    // The field name is checked first, so a "/" in the name is reported as an unknown field. In
    // "[拍摄时间:a/b]" starting at position p, the "/" is reported at p + 1 + 6 = p + 7.
    if (const std::size_t slash = inside.find(kPathSeparator); slash != std::string_view::npos)
      return refuse(position + 1 + CharCount(inside.substr(0, slash)), "“/”不能用在文件名中");
    Part part{spelling->Field, {}};
    std::optional<std::string_view> options;
    if (colon != std::string_view::npos) options = inside.substr(colon + 1);
    if (!ReadOptions(options, part)) return refuse(position, "字段“" + std::string(written) + "”的选项不正确");
    // The pending literal is closed before the field is added, which keeps the parts in written
    // order.
    endLiteral();
    parts_.push_back(std::move(part));
    pos += written.size();
    position += CharCount(written);
  }
  endLiteral();
  // The extension stays as planned, so a closing ".[扩展名]" would only write
  // it twice.
  if (parts_.size() >= 2 && parts_.back().Field == TemplateField::Extension) {
    Part& before = parts_[parts_.size() - 2];
    if (!before.Field && before.Text.ends_with('.')) {
      parts_.pop_back();
      parts_.back().Text.pop_back();
      if (parts_.back().Text.empty()) parts_.pop_back();
    }
  }
  return std::nullopt;
}

bool NameTemplate::Uses(TemplateField field) const {
  return std::any_of(parts_.begin(), parts_.end(), [&](const Part& part) { return part.Field == field; });
}

// True when any field from Artist on is used, meaning the template needs values read from the
// file's tags.
bool NameTemplate::UsesTags() const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [](const Part& part) { return part.Field && *part.Field >= TemplateField::Artist; });
}

}  // namespace quenlo
