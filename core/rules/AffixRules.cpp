#include "core/rules/AffixRules.h"

#include "core/list/PlannedName.h"

namespace quenlo {

void ApplyPrefixSuffix(RenameList& list, std::string_view prefix, std::string_view suffix) {
  std::string affixed;
  const std::size_t count = list.Count();
  for (std::size_t pos = 0; pos < count; ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    affixed.assign(prefix);
    affixed.append(entry.NewName);
    affixed.append(suffix);
    if (PlannedNameFault(affixed, entry.NewExt) == NameFault::None) entry.NewName = affixed;
  }
}

void ApplyNewExt(RenameList& list, std::string_view ext) {
  const std::size_t count = list.Count();
  for (std::size_t pos = 0; pos < count; ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    // A folder has no extension.
    if (!entry.IsFolder && PlannedNameFault(entry.NewName, ext) == NameFault::None) entry.NewExt.assign(ext);
  }
}

}  // namespace quenlo
