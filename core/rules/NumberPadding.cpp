#include "core/rules/NumberPadding.h"

#include <string>
#include <string_view>

namespace quenlo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends name to out with the chosen runs of digits padded; false when no
// run needed padding.
bool Pad(std::string_view name, std::size_t digits, PaddedNumbers which, std::string& out) {
  // The runs to pad: with First only the first run counts, with Last the last.
  std::size_t firstRun = std::string_view::npos, lastRun = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!IsDigit(name[i]) || (i > 0 && IsDigit(name[i - 1]))) continue;
    if (firstRun == std::string_view::npos) firstRun = i;
    lastRun = i;
  }
  if (firstRun == std::string_view::npos) return false;
  out.clear();
  bool padded = false;
  std::size_t copied = 0;
  for (std::size_t start = which == PaddedNumbers::Last ? lastRun : firstRun; start < name.size();) {
    std::size_t end = start;
    while (end < name.size() && IsDigit(name[end])) ++end;
    if (end - start < digits) {
      out.append(name.substr(copied, start - copied));
      out.append(digits - (end - start), '0');
      copied = start;
      padded = true;
    }
    if (which != PaddedNumbers::All) break;
    start = end;
    while (start < name.size() && !IsDigit(name[start])) ++start;
  }
  out.append(name.substr(copied));
  return padded;
}

}  // namespace

EntryRule NumberPaddingRule(const NumberPaddingOptions& options) {
  EntryRule rule;
  rule.MakeNamer = Namers([options] {
    return [options](const RenameEntry&, std::size_t, std::string_view name, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      return Pad(name, options.Digits, options.Which, out.Name) ? Renamed::Name : Renamed::No;
    };
  });
  return rule;
}

RuleOutcome ApplyNumberPadding(RenameList& list, const NumberPaddingOptions& options, const Progress& progress,
                               const StopRequest& stop) {
  return ApplyRule(list, NumberPaddingRule(options), progress, stop);
}

}  // namespace quenlo
