/*
 * Checks a planned name and extension before a rename: a separator, a NUL byte, an empty result or
 * one that is only "." or "..", and gives each fault's text for the user.
 */
#include "PlannedName.h"

#include "Text.h"

namespace quenlo {

NameFault PlannedNameFault(std::string_view name, std::string_view ext) {
  if (name.find(kPathSeparator) != std::string_view::npos || ext.find(kPathSeparator) != std::string_view::npos)
    return NameFault::HoldsSeparator;
  const std::size_t size = name.size() + ext.size();
  const bool nul = name.find('\0') != std::string_view::npos || ext.find('\0') != std::string_view::npos;
  // "." and ".." made of a name and an extension: "" + ".", "." + "", "" + "..", "." + "."
  const bool dots = size <= 2 && name.find_first_not_of('.') == std::string_view::npos &&
                    ext.find_first_not_of('.') == std::string_view::npos;
  return size == 0 || nul || dots ? NameFault::NotAName : NameFault::None;
}

const char* NameFaultReason(NameFault fault) {
  switch (fault) {
    case NameFault::HoldsSeparator: return "文件名不能包含“/”";
    case NameFault::NotAName: return "不是有效的文件名";
    case NameFault::None: break;
  }
  return "";
}

// A rule's result also needs a non-empty name and at most kMaxNameBytes bytes in all, so "" +
// ".txt" fails here though PlannedNameFault passes it.
bool IsSoundRuleResult(std::string_view name, std::string_view ext) {
  return !name.empty() && name.size() + ext.size() <= kMaxNameBytes && PlannedNameFault(name, ext) == NameFault::None;
}

}  // namespace quenlo
