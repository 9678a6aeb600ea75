#include "core/rules/RegexReplace.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/list/PlannedName.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// The limits of one name's matching. ICU counts time in steps of its match
// engine, a fraction of a millisecond each: a pattern that backtracks without
// end on a long name stops within about a second, while an ordinary pattern on
// a name of 255 bytes takes a tiny part of a step. The backtracking memory
// likewise stays far above what any file name needs.
constexpr std::int32_t kTimeLimitSteps = 1000;
constexpr std::int32_t kStackLimitBytes = 1 << 20;

// How many names go by between two reports of progress and two asks whether
// to stop: at most a fraction of a second, even when each name takes its
// matcher to the limit.
constexpr std::size_t kProgressEvery = 16;

std::size_t CountChars(std::string_view text) {
  std::size_t count = 0;
  ForEachChar(text, [&](Utf8Char, std::size_t) { ++count; });
  return count;
}

// ICU's reason in the user's words, with ICU's own name of it.
std::string Reason(UErrorCode status) {
  const char* words = nullptr;
  switch (status) {
    case U_REGEX_RULE_SYNTAX: words = "语法错误"; break;
    case U_REGEX_BAD_ESCAPE_SEQUENCE: words = "无法识别的转义序列"; break;
    case U_REGEX_PROPERTY_SYNTAX: words = "Unicode 属性的写法有误"; break;
    case U_REGEX_MISMATCHED_PAREN: words = "括号不配对"; break;
    case U_REGEX_MISSING_CLOSE_BRACKET: words = "缺少“]”"; break;
    case U_REGEX_INVALID_RANGE: words = "字符范围无效"; break;
    case U_REGEX_BAD_INTERVAL: words = "重复次数 {…} 的写法有误"; break;
    case U_REGEX_MAX_LT_MIN: words = "重复次数的上限小于下限"; break;
    case U_REGEX_NUMBER_TOO_BIG: words = "数字太大"; break;
    case U_REGEX_INVALID_BACK_REF: words = "反向引用的组不存在"; break;
    case U_REGEX_INVALID_FLAG: words = "无效的模式标志"; break;
    case U_REGEX_LOOK_BEHIND_LIMIT: words = "后行断言的长度必须有上限"; break;
    case U_REGEX_INVALID_CAPTURE_GROUP_NAME: words = "组名无效"; break;
    default: break;
  }
  const std::string name = u_errorName(status);
  return words ? std::string(words) + "（" + name + "）" : name;
}

[[noreturn]] void RefusePattern(std::string_view pattern, const UParseError& where, UErrorCode status) {
  std::string message = "正则表达式有误：" + Reason(status);
  std::size_t position = 0;
  if (where.offset >= 0) {
    // ICU counts characters from the start of the line, when it counts lines.
    ForEachChar(pattern, [&, lines = 1](Utf8Char c, std::size_t) mutable {
      if (lines >= where.line) return;
      ++position;
      if (c.code == '\n') ++lines;
    });
    position += static_cast<std::size_t>(where.offset);
    message += position == 0 ? "，位置：开头" : "，位置：第 " + std::to_string(position) + " 个字符处";
  }
  throw RegexError(RegexError::Part::Pattern, position, message + "。");
}

}  // namespace

class RegexReplacer::Impl {
 public:
  Impl(std::string_view pattern, std::string_view replacement, bool ignoreCase) {
    if (pattern.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<std::int32_t>(pattern.size())));
    pattern_.reset(icu::RegexPattern::compile(text, ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_FAILURE(status)) RefusePattern(pattern, where, status);
    matcher_.reset(pattern_->matcher(status));
    if (matcher_) matcher_->setTimeLimit(kTimeLimitSteps, status);
    if (matcher_) matcher_->setStackLimit(kStackLimitBytes, status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("正则表达式无法使用：") + u_errorName(status));
    ParseReplacement(replacement);
  }

  ~Impl() { utext_close(&text_); }

  void EndAt(std::chrono::steady_clock::time_point deadline) {
    deadline_ = deadline;
    UErrorCode status = U_ZERO_ERROR;
    if (matcher_) matcher_->setMatchCallback(&Impl::BeforeDeadline, this, status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("正则表达式无法使用：") + u_errorName(status));
  }

  bool Replace(std::string_view text, std::string& out, std::size_t limit) {
    if (!matcher_) return false;
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) Stop(text, U_REGEX_TIME_OUT);
    UErrorCode status = U_ZERO_ERROR;
    // ICU matches UTF-16 text fastest; an ASCII name is widened unit for unit
    // and any other is read as UTF-8. Either way the text's indexes are byte
    // positions, so the name is cut and copied as its own bytes.
    if (IsAscii(text)) {
      units_.assign(text.begin(), text.end());
      utext_openUChars(&text_, units_.data(), static_cast<std::int64_t>(units_.size()), &status);
    } else {
      utext_openUTF8(&text_, text.data(), static_cast<std::int64_t>(text.size()), &status);
    }
    matcher_->reset(&text_);
    const auto bytes = [&](std::int64_t from, std::int64_t to) {
      return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    bool matched = false;
    std::int64_t copied = 0;
    while (matcher_->find(status)) {
      if (!matched) out.clear();
      matched = true;
      out.append(bytes(copied, matcher_->start64(status)));
      for (const Piece& piece : pieces_) {
        if (out.size() > limit) return true;
        if (piece.group < 0) {
          out.append(piece.literal);
          continue;
        }
        const std::int64_t from = matcher_->start64(piece.group, status);
        if (from >= 0) out.append(bytes(from, matcher_->end64(piece.group, status)));  // a group that took part
      }
      copied = matcher_->end64(status);
      if (out.size() > limit) return true;
    }
    // The deadline ends a match as the time limit does.
    if (status == U_REGEX_STOPPED_BY_CALLER) status = U_REGEX_TIME_OUT;
    if (U_FAILURE(status)) Stop(text, status);
    if (matched) out.append(bytes(copied, static_cast<std::int64_t>(text.size())));
    return matched;
  }

 private:
  // A piece of the replacement: literal text, or the text of a group.
  struct Piece {
    std::string literal;
    std::int32_t group = -1;
  };

  void ParseReplacement(std::string_view text) {
    std::string literal;
    // Characters before counted, for the place of a fault: counted as the
    // text is read, so that a long replacement is read in one pass.
    std::size_t chars = 0, counted = 0;
    for (std::size_t pos = 0; pos < text.size();) {
      if (text[pos] == '$') {
        if (!literal.empty()) pieces_.push_back({std::exchange(literal, {}), -1});
        chars += CountChars(text.substr(counted, pos - counted));
        counted = pos;
        const auto [group, length] = ReadGroup(text, pos, chars + 1);  // the "$" itself included
        pieces_.push_back({{}, group});
        pos += length;
        continue;
      }
      // A backslash takes the character after it as it is; at the very end it
      // stands for itself.
      if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
      const std::size_t length = DecodeChar(text, pos).length;
      literal.append(text.substr(pos, length));
      pos += length;
    }
    if (!literal.empty()) pieces_.push_back({std::move(literal), -1});
  }

  // The group named after the "$" at dollar, the at-th character, and the
  // length of the reference.
  std::pair<std::int32_t, std::size_t> ReadGroup(std::string_view text, std::size_t dollar, std::size_t at) const {
    const std::string_view rest = text.substr(dollar + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!rest.empty() && isDigit(rest[0])) return {CheckedGroup(rest[0] - '0', at), 2};
    const std::size_t close = rest.empty() || rest[0] != '{' ? std::string_view::npos : rest.find('}');
    if (close == std::string_view::npos || close == 1)
      throw RegexError(
          RegexError::Part::Replacement, at,
          "替换文字有误：第 " + std::to_string(at) + " 个字符“$”后面应是组号（如 $1）或 {组名}；“$”本身请写成 \\$。");
    const std::string_view name = rest.substr(1, close - 1);
    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
      // A number too long for any group is no group either.
      const std::int32_t number = name.size() > 6 ? INT32_MAX : std::stoi(std::string(name));
      return {CheckedGroup(number, at), close + 2};
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t number = pattern_->groupNumberFromName(
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size()))), status);
    if (U_FAILURE(status))
      throw RegexError(
          RegexError::Part::Replacement, at,
          "替换文字有误：表达式中没有名为“" + std::string(name) + "”的组（第 " + std::to_string(at) + " 个字符处）。");
    return {number, close + 2};
  }

  std::int32_t CheckedGroup(std::int32_t number, std::size_t at) const {
    if (number <= matcher_->groupCount()) return number;
    throw RegexError(
        RegexError::Part::Replacement, at,
        "替换文字有误：表达式中没有第 " + std::to_string(number) + " 组（第 " + std::to_string(at) + " 个字符处）。");
  }

  [[noreturn]] static void Stop(std::string_view name, UErrorCode status) {
    const std::string what = status == U_REGEX_TIME_OUT         ? "运行时间超出限制"
                             : status == U_REGEX_STACK_OVERFLOW ? "所需的回溯内存超出限制"
                                                                : "出错";
    throw RegexError(RegexError::Part::Matching, 0,
                     "正则表达式在名称“" + std::string(name) + "”上" + what + "，已停止（" + u_errorName(status) +
                         "）。没有修改任何文件名；请换一个更简单的表达式。");
  }

  // ICU asks this now and then while a match runs; false ends the match.
  static UBool BeforeDeadline(const void* context, int32_t) {
    const auto* impl = static_cast<const Impl*>(context);
    return std::chrono::steady_clock::now() < *impl->deadline_;
  }

  std::unique_ptr<icu::RegexPattern> pattern_;
  std::unique_ptr<icu::RegexMatcher> matcher_;  // none for the empty expression
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::vector<Piece> pieces_;
  UText text_ = UTEXT_INITIALIZER;  // the name being matched, reused from name to name
  std::vector<UChar> units_;        // an ASCII name widened
};

RegexReplacer::RegexReplacer(std::string_view pattern, std::string_view replacement, bool ignoreCase)
    : impl_(std::make_unique<Impl>(pattern, replacement, ignoreCase)) {}

RegexReplacer::~RegexReplacer() = default;

void RegexReplacer::EndAt(std::chrono::steady_clock::time_point deadline) { impl_->EndAt(deadline); }

bool RegexReplacer::Replace(std::string_view text, std::string& out, std::size_t limit) {
  return impl_->Replace(text, out, limit);
}

EntryRule RegexReplaceRule(const ReplaceOptions& options) {
  EntryRule rule;
  rule.AllOrNothing = true;
  rule.Lengthy = true;
  rule.StepSize = kProgressEvery;
  rule.MakeNamer = Namers([options] {
    auto replacer = std::make_shared<RegexReplacer>(options.Search, options.Replacement, options.IgnoreCase);
    replacer->EndAt(std::chrono::steady_clock::now() + kRegexRuleTimeLimit);
    return [replacer](const RenameEntry&, std::size_t, std::string_view name, std::string_view ext, NameAndExt& out,
                      RuleOutcome&) {
      // Building stops past the longest name, and the check then keeps the entry.
      return replacer->Replace(name, out.Name, kMaxNameBytes - std::min(kMaxNameBytes, ext.size())) ? Renamed::Name
                                                                                                    : Renamed::No;
    };
  });
  return rule;
}

}  // namespace quenlo
