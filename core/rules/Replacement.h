#pragma once

#include <string>
#include <string_view>

#include "core/rules/NameRule.h"

namespace quenlo {

// The text with every occurrence of search replaced by replacement, from left
// to right, without overlap and without searching the inserted text again.
// Matches are made of whole characters. With ignoreCase, characters are
// compared by their simple upper-case mapping (Greek, Cyrillic and full-width
// letters included); the text outside the matches and the replacement keep
// their own letter case. An empty search text changes nothing.
std::string ReplaceAllOccurrences(std::string_view text, std::string_view search, std::string_view replacement,
                                  bool ignoreCase);

// The choices of the 字符替换 rule.
struct ReplaceOptions {
  std::string Search;       // as typed: not trimmed, may be empty
  std::string Replacement;  // as typed: not trimmed, may be empty
  bool IgnoreCase = true;
  bool UseRegex = false;  // Search is a regular expression (RegexReplacer)
};

// NewName of every entry, in list order, becomes ReplaceAllOccurrences of it,
// unless that would be no file name (see PlannedNameFault): then the entry
// keeps its planned name. With UseRegex, the rule of RegexReplaceRule.
EntryRule ReplaceRule(const ReplaceOptions& options);
RuleOutcome ApplyReplace(RenameList& list, const ReplaceOptions& options, const Progress& progress = {},
                         const StopRequest& stop = {});

}  // namespace quenlo
