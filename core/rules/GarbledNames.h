#pragma once

#include "core/chinese/GarbledText.h"
#include "core/list/RenameList.h"

namespace quenlo {

// Repairs NewName and NewExt of every entry, in list order (see
// GarbledNameRepair). With neither kind of repair chosen, nothing changes.
void ApplyGarbledRepair(RenameList& list, SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded);

}  // namespace quenlo
