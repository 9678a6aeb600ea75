#include "core/rules/Numbering.h"

#include "core/list/PlannedName.h"
#include "core/text/IntegerText.h"

namespace quenlo {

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
