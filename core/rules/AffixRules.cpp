/*
 * Builds the prefix/suffix rule and the new-extension rule as EntryRules whose namers write one
 * entry's result into out. Each Apply function runs its rule over a list through ApplyRule.
 */
#include "core/rules/AffixRules.h"

namespace quenlo {

EntryRule PrefixSuffixRule(const PrefixSuffixOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    return [options](const RenameEntry&, std::size_t, std::string_view name, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      // Builds on name, the planned name passed in, so prefix "a_" and suffix "_b" on "x" give
      // "a_x_b". With both texts empty the text is unchanged, yet Renamed::Name is still returned.
      out.Name.assign(options.Prefix).append(name).append(options.Suffix);
      return Renamed::Name;
    };
  });
  return rule;
}

RuleOutcome ApplyPrefixSuffix(RenameList& list, const PrefixSuffixOptions& options, const Progress& progress,
                              const StopRequest& stop) {
  return ApplyRule(list, PrefixSuffixRule(options), progress, stop);
}

EntryRule NewExtRule(const NewExtOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    return [options](const RenameEntry& entry, std::size_t, std::string_view, std::string_view, NameAndExt& out,
                     RuleOutcome&) {
      // A folder has no extension.
      if (entry.IsFolder) return Renamed::No;
      // Only out.Ext is written, which is why this namer returns Renamed::Ext rather than Name.
      out.Ext.assign(options.Ext);
      return Renamed::Ext;
    };
  });
  return rule;
}

RuleOutcome ApplyNewExt(RenameList& list, const NewExtOptions& options, const Progress& progress,
                        const StopRequest& stop) {
  return ApplyRule(list, NewExtRule(options), progress, stop);
}

}  // namespace quenlo
