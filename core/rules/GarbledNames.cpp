#include "core/rules/GarbledNames.h"

#include <memory>

namespace quenlo {

EntryRule GarbledRepairRule(const GarbledRepairOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    // With neither kind of repair chosen there is nothing to repair, nor a
    // converter to open.
    std::shared_ptr<GarbledNameRepair> repair;
    if (options.RepairInvalidBytes || options.RepairMisdecoded)
      repair =
          std::make_shared<GarbledNameRepair>(options.Encoding, options.RepairInvalidBytes, options.RepairMisdecoded);
    return [repair](const RenameEntry&, std::size_t, std::string_view name, std::string_view ext, NameAndExt& out,
                    RuleOutcome&) {
      return repair && repair->Repair(name, ext, out.Name, out.Ext) ? Renamed::NameAndExt : Renamed::No;
    };
  });
  return rule;
}

RuleOutcome ApplyGarbledRepair(RenameList& list, const GarbledRepairOptions& options, const Progress& progress,
                               const StopRequest& stop) {
  return ApplyRule(list, GarbledRepairRule(options), progress, stop);
}

}  // namespace quenlo
