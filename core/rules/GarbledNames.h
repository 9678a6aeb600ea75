#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/rules/NameRule.h"

namespace quenlo {

// The code page in which a Chinese or Japanese system wrote the names that
// arrive garbled: each is the one that system's Windows uses.
enum class SourceEncoding { Gbk, Big5, ShiftJis };

// Repairs the names of files that came from such a system: names whose bytes
// are the source encoding's instead of UTF-8, and names that a tool already
// decoded as Windows-1252 (or Latin-1) or CP437, which show as "ÖÐÎÄ" or
// "╓╨╬─". A name and its extension are judged together and repaired together;
// anything that is not clearly garbled stays as it is. The converters are
// opened once, for many names.
class GarbledNameRepair {
 public:
  // Throws std::runtime_error when the system lacks a converter.
  GarbledNameRepair(SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded);
  ~GarbledNameRepair();
  GarbledNameRepair(const GarbledNameRepair&) = delete;
  GarbledNameRepair& operator=(const GarbledNameRepair&) = delete;

  // Rewrites name and ext in place with their repaired forms; false, with both
  // unchanged, when there is nothing to repair.
  bool Repair(std::string& name, std::string& ext);
  // Likewise, writing the repaired forms into outName and outExt; false,
  // with them unspecified, when there is nothing to repair.
  bool Repair(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The choices of the 修复乱码文件名 rule.
struct GarbledRepairOptions {
  SourceEncoding Encoding = SourceEncoding::Gbk;
  bool RepairInvalidBytes = true;  // names whose bytes are not UTF-8
  bool RepairMisdecoded = true;    // names a tool decoded in a Western code page
};

// Repairs NewName and NewExt of every entry, in list order. With neither kind
// of repair chosen, nothing changes.
EntryRule GarbledRepairRule(const GarbledRepairOptions& options);
RuleOutcome ApplyGarbledRepair(RenameList& list, const GarbledRepairOptions& options, const Progress& progress = {},
                               const StopRequest& stop = {});

}  // namespace quenlo
