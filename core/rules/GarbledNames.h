#pragma once

#include "core/chinese/GarbledText.h"
#include "core/rules/NameRule.h"

namespace quenlo {

// The choices of the 修复乱码文件名 rule.
struct GarbledRepairOptions {
  SourceEncoding Encoding = SourceEncoding::Gbk;
  bool RepairInvalidBytes = true;  // names whose bytes are not UTF-8
  bool RepairMisdecoded = true;    // names a tool decoded in a Western code page
};

// Repairs NewName and NewExt of every entry, in list order (see
// GarbledNameRepair). With neither kind of repair chosen, nothing changes.
EntryRule GarbledRepairRule(const GarbledRepairOptions& options);
RuleOutcome ApplyGarbledRepair(RenameList& list, const GarbledRepairOptions& options, const Progress& progress = {},
                               const StopRequest& stop = {});

}  // namespace quenlo
