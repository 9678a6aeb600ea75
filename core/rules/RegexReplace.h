#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/rules/Replacement.h"

namespace quenlo {

// Why a replacement by a regular expression cannot be made. what() is the
// user's words: ICU's reason, and where in the typed text the fault lies.
class RegexError : public std::runtime_error {
 public:
  enum class Part {
    Pattern,      // the expression is no valid ICU regular expression
    Replacement,  // the replacement text names a group the expression lacks
    Matching,     // a match ran into the time or memory limit, or the rule into its time limit
  };

  RegexError(Part part, std::size_t position, const std::string& message)
      : std::runtime_error(message), part(part), position(position) {}

  Part part;
  // Pattern and Replacement: where in the typed text the fault lies, counted
  // in characters up to and including the one at fault (0: at the start).
  // The place for the text cursor when the user corrects the text.
  std::size_t position;
};

// A regular expression (ICU's syntax) and a replacement text, prepared once
// for many names. In the replacement, $0 to $9 stand for the match and its
// numbered groups, ${name} for a named group (${12} for a group by its
// number), and a backslash takes the character after it as it is (\$ is a
// dollar sign). Every match in a name is replaced; the text outside the
// matches, bytes of no valid UTF-8 included, is kept byte for byte. An empty
// expression matches nothing, as an empty search text does.
class RegexReplacer {
 public:
  // Throws RegexError (Pattern or Replacement) when either text is refused.
  RegexReplacer(std::string_view pattern, std::string_view replacement, bool ignoreCase);
  ~RegexReplacer();
  RegexReplacer(const RegexReplacer&) = delete;
  RegexReplacer& operator=(const RegexReplacer&) = delete;

  // Ends every match that is still running at deadline, as one that ran into
  // the time limit of one name.
  void EndAt(std::chrono::steady_clock::time_point deadline);

  // Writes text with every match replaced into out; false, with out left as it
  // was, when nothing matched. Once out is longer than limit bytes, it is left
  // so, unfinished: such a name is too long anyway. A match that backtracks
  // without end stops at ICU's time or memory limit for one name, or at the
  // deadline, and throws RegexError (Matching).
  bool Replace(std::string_view text, std::string& out, std::size_t limit = std::numeric_limits<std::size_t>::max());

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// How long the regular-expression rule may run over a whole list before it
// gives up: the person waits for it.
inline constexpr std::chrono::milliseconds kRegexRuleTimeLimit{2000};

// Replaces in NewName of every entry, in list order, by options.Search as a
// regular expression. Every new name is worked out before any entry changes,
// so a RegexError, also the one of a rule that runs past
// kRegexRuleTimeLimit, leaves the whole list as it was. A result that is no
// sound name (IsSoundRuleResult) leaves that entry's planned name as it was,
// and is counted.
EntryRule RegexReplaceRule(const ReplaceOptions& options);

}  // namespace quenlo
