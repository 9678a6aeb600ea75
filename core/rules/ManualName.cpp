#include "core/rules/ManualName.h"

#include <utility>

#include "core/list/PlannedName.h"

namespace quenlo {

void ApplyManualName(RenameEntry& entry, std::string_view typedName) {
  if (PlannedNameFault(typedName, {}) != NameFault::None) return;
  if (entry.IsFolder) {
    entry.NewName = typedName;
    entry.NewExt.clear();
    return;
  }
  SplitPath parts = SplitFilePath(typedName);
  entry.NewName = std::move(parts.Name);
  entry.NewExt = std::move(parts.Ext);
}

void ResetNewNames(RenameList& list) {
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    entry.NewName = entry.OldName;
    entry.NewExt = entry.OldExt;
  }
}

}  // namespace quenlo
