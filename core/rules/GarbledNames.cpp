#include "core/rules/GarbledNames.h"

namespace quenlo {

void ApplyGarbledRepair(RenameList& list, SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded) {
  if (!repairInvalidBytes && !repairMisdecoded) return;
  GarbledNameRepair repair(encoding, repairInvalidBytes, repairMisdecoded);
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    repair.Repair(entry.NewName, entry.NewExt);
  }
}

}  // namespace quenlo
