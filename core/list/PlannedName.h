#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quenlo {

// The longest file name the file systems of this platform take, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// Why a planned name with its extension is no name a file can have in its own
// folder. A name holding "/" would move the file into another folder, out of
// reach of its undo record.
enum class NameFault : std::uint8_t {
  None,
  HoldsSeparator,  // "/" in the name or the extension
  NotAName,        // name + extension empty, ".", "..", or holding a NUL byte
};

NameFault PlannedNameFault(std::string_view name, std::string_view ext);

// The words the user reads for a fault; empty for None.
const char* NameFaultReason(NameFault fault);

// The never-worse rule of the name rules that compute a whole new name (the
// conversions, regular expressions, insert and delete): their result replaces
// an entry's planned name only when it has no fault, is not empty and fits in
// kMaxNameBytes with its extension. Otherwise the entry keeps its planned name.
bool IsSoundRuleResult(std::string_view name, std::string_view ext);

}  // namespace quenlo
