#include "core/rules/NumberPadding.h"

#include <string>
#include <string_view>

#include "core/list/PlannedName.h"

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

std::size_t ApplyNumberPadding(RenameList& list, std::size_t digits, PaddedNumbers which) {
  std::size_t kept = 0;
  std::string padded;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    if (!Pad(entry.NewName, digits, which, padded)) continue;
    if (IsSoundRuleResult(padded, entry.NewExt))
      entry.NewName.swap(padded);
    else
      ++kept;
  }
  return kept;
}

}  // namespace quenlo
