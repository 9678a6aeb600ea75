/*
 * Builds the rule that gives only the entry at the typed position its typed full name, and resets
 * every planned name to the old one. The typed text is split once, when the namer is made, and
 * that split is reused for each call.
 */
#include "core/rules/ManualName.h"

#include <utility>

namespace quenlo {

EntryRule ManualNameRule(const ManualNameOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    return
        [options, typed = SplitFilePath(options.TypedName)](const RenameEntry& entry, std::size_t pos, std::string_view,
                                                            std::string_view, NameAndExt& out, RuleOutcome&) {
          // Every other entry reports no rename, so its planned name stays.
          if (pos != options.Position) return Renamed::No;
          // A folder takes the text unsplit: "a.b" becomes the name "a.b", with no extension.
          if (entry.IsFolder) {
            out.Name = options.TypedName;
            out.Ext.clear();
          } else {
            // A folder part stays in the name, where the check refuses it.
            out.Name = typed.Folder + typed.Name;
            out.Ext = typed.Ext;
          }
          return Renamed::NameAndExt;
        };
  });
  return rule;
}

RuleOutcome ApplyManualName(RenameList& list, const ManualNameOptions& options, const Progress& progress,
                            const StopRequest& stop) {
  return ApplyRule(list, ManualNameRule(options), progress, stop);
}

void ResetNewNames(RenameList& list) {
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    entry.NewName = entry.OldName;
    entry.NewExt = entry.OldExt;
  }
}

}  // namespace quenlo
