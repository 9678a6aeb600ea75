/*
 * Changes the ASCII letter case of planned names. One byte-wise transform serves both the two text
 * functions and the rule. The rule's namer copies each entry's name into out.Name and changes its
 * case there, leaving the extension as it is.
 */
#include "core/rules/LetterCase.h"

#include <algorithm>

#include "core/text/Text.h"

namespace quenlo {

namespace {

// Works byte by byte: every byte of a multi-byte or an invalid sequence is at
// least 0x80, so only whole ASCII characters ever change.
void ChangeAsciiCase(std::string& text, bool toUpper) {
  if (toUpper)
    std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
  else
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
}

std::string ChangedAsciiCase(std::string_view text, bool toUpper) {
  std::string changed(text);
  ChangeAsciiCase(changed, toUpper);
  return changed;
}

}  // namespace

// Both change a copy of the text. For example, "Ab1é" becomes "AB1é" upper and "ab1é" lower: the
// bytes of é are at least 0x80, so they stay.
std::string AsciiUpperCase(std::string_view text) { return ChangedAsciiCase(text, true); }
std::string AsciiLowerCase(std::string_view text) { return ChangedAsciiCase(text, false); }

EntryRule LetterCaseRule(const LetterCaseOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([toUpper = options.ToUpper] {
    return [toUpper](const RenameEntry&, std::size_t, std::string_view name, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      out.Name.assign(name);
      ChangeAsciiCase(out.Name, toUpper);
      return Renamed::Name;
    };
  });
  return rule;
}

RuleOutcome ApplyLetterCase(RenameList& list, const LetterCaseOptions& options, const Progress& progress,
                            const StopRequest& stop) {
  return ApplyRule(list, LetterCaseRule(options), progress, stop);
}

}  // namespace quenlo
