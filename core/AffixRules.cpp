/*
 * Adds a prefix and a suffix to every planned name, and sets the planned extension of every entry
 * that is not a folder.
 */
#include "AffixRules.h"

namespace quenlo {

void ApplyPrefixSuffix(RenameList& list, std::string_view prefix, std::string_view suffix) {
  const std::size_t count = list.Count();
  for (std::size_t pos = 0; pos < count; ++pos) {
    std::string& name = list.EntryAt(pos).NewName;
    // For example, "IMG_1" with "new_" and "_v2" becomes "new_IMG_1_v2"; the extension is kept
    // apart in NewExt.
    name.insert(0, prefix);
    name.append(suffix);
  }
}

void ApplyNewExt(RenameList& list, std::string_view ext) {
  const std::size_t count = list.Count();
  for (std::size_t pos = 0; pos < count; ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    if (!entry.IsFolder) entry.NewExt.assign(ext);  // a folder has no extension
  }
}

}  // namespace quenlo
