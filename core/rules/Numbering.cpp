#include "core/rules/Numbering.h"

#include <charconv>

#include "core/list/PlannedName.h"

namespace quenlo {

namespace {

// Enough for every digit of a 32-bit magnitude.
constexpr std::size_t kMaxDigits = 10;

// Appends the decimal form of number with at least digits digits; the plain
// form is the padded form with one digit.
void AppendPaddedNumber(std::string& out, std::int32_t number, std::int32_t digits) {
  // The magnitude in unsigned arithmetic, so that -2147483648 has one too.
  const std::uint32_t bits = static_cast<std::uint32_t>(number);
  const std::uint32_t magnitude = number < 0 ? 0u - bits : bits;
  char buffer[kMaxDigits];
  const auto length = static_cast<std::size_t>(std::to_chars(buffer, buffer + kMaxDigits, magnitude).ptr - buffer);
  if (number < 0) out.push_back('-');
  const std::size_t wanted = digits > 0 ? static_cast<std::size_t>(digits) : 0;
  if (wanted > length) out.append(wanted - length, '0');
  out.append(buffer, length);
}

}  // namespace

EntryRule NumberingRule(const NumberingOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    return [options](const RenameEntry&, std::size_t pos, std::string_view name, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      // The counter runs in unsigned arithmetic, which wraps around by
      // definition; converting it back keeps its bits.
      const std::uint32_t counter = static_cast<std::uint32_t>(options.Start) +
                                    static_cast<std::uint32_t>(pos) * static_cast<std::uint32_t>(options.Step);
      const auto number = static_cast<std::int32_t>(counter);
      std::string& numbered = out.Name;
      switch (options.Mode) {
        case 1:
          numbered.assign(options.Text1);
          AppendPaddedNumber(numbered, number, options.Digits);
          break;
        case 2:
          numbered.assign(name);
          AppendPaddedNumber(numbered, number, 1);
          break;
        case 3:
          numbered.clear();
          AppendPaddedNumber(numbered, number, 1);
          numbered.append(options.Text2);
          break;
        default:  // mode 4
          numbered.clear();
          AppendPaddedNumber(numbered, number, 1);
          numbered.append(name);
          break;
      }
      return Renamed::Name;
    };
  });
  return rule;
}

RuleOutcome ApplyNumbering(RenameList& list, const NumberingOptions& options, const Progress& progress,
                           const StopRequest& stop) {
  return ApplyRule(list, NumberingRule(options), progress, stop);
}

}  // namespace quenlo
