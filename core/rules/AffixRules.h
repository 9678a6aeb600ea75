#pragma once

#include <string>

#include "core/rules/NameRule.h"

namespace quenlo {

// With both rules, an entry whose planned name would become no file name (see
// PlannedNameFault) keeps the planned name it has.

// The choices of the 前缀后缀 rule: the texts used as given; an empty one adds
// nothing.
struct PrefixSuffixOptions {
  std::string Prefix;
  std::string Suffix;
};

// Puts Prefix before and Suffix after NewName of every entry, building on the
// planned name as it stands, so repeating the rule accumulates. No other
// field changes.
EntryRule PrefixSuffixRule(const PrefixSuffixOptions& options);
RuleOutcome ApplyPrefixSuffix(RenameList& list, const PrefixSuffixOptions& options, const Progress& progress = {},
                              const StopRequest& stop = {});

// The choice of the 修改扩展名 rule: the extension exactly as given (with its
// dot, if any).
struct NewExtOptions {
  std::string Ext;
};

// Gives every file's entry the NewExt Ext; a folder's extension stays empty.
// No other field changes.
EntryRule NewExtRule(const NewExtOptions& options);
RuleOutcome ApplyNewExt(RenameList& list, const NewExtOptions& options, const Progress& progress = {},
                        const StopRequest& stop = {});

}  // namespace quenlo
