#include "core/rules/Replacement.h"

#include <algorithm>
#include <vector>

#include "core/rules/RegexReplace.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// A search text prepared once, to be replaced in many names. Texts are compared
// as sequences of characters, each reduced to a key: the character itself, or
// its upper-case form when letter case is ignored. Each character has exactly
// one key even where the upper-case form is longer or shorter in UTF-8 (the
// dotless i becomes I), so matches are found on keys and cut on the byte
// positions of the text's own characters.
class Replacer {
 public:
  Replacer(std::string_view search, std::string_view replacement, bool ignoreCase)
      : search_(search), replacement_(replacement), ignoreCase_(ignoreCase) {
    Decode(search, pattern_, nullptr);
  }

  // Writes text with every occurrence replaced into out; false, with out left
  // as it was, when text holds no occurrence.
  bool Replace(std::string_view text, std::string& out) {
    if (pattern_.empty()) return false;
    // Equal characters are equal bytes: without the bytes there is no match.
    if (!ignoreCase_ && text.find(search_) == std::string_view::npos) return false;
    Decode(text, keys_, &starts_);
    auto match = Next(keys_.begin());
    if (match == keys_.end()) return false;
    out.clear();
    std::size_t copied = 0;  // bytes of text already in out
    while (match != keys_.end()) {
      const auto at = static_cast<std::size_t>(match - keys_.begin());
      out.append(text.substr(copied, starts_[at] - copied));
      out.append(replacement_);
      copied = starts_[at + pattern_.size()];
      // Go on behind the occurrence: no overlap, and the inserted text is never searched.
      match = Next(match + static_cast<std::ptrdiff_t>(pattern_.size()));
    }
    out.append(text.substr(copied));
    return true;
  }

 private:
  using Keys = std::vector<char32_t>;

  Keys::iterator Next(Keys::iterator from) { return std::search(from, keys_.end(), pattern_.begin(), pattern_.end()); }

  char32_t Key(char32_t code) const {
    if (!ignoreCase_) return code;
    // ICU maps the ASCII characters exactly so; the shortcut spares a call for
    // most characters of most names.
    return code < 0x80 ? static_cast<char32_t>(AsciiUpper(static_cast<char>(code))) : SimpleUpper(code);
  }

  // The keys of text's characters and, when starts is given, the byte position
  // of each character followed by the text's size.
  void Decode(std::string_view text, Keys& keys, std::vector<std::size_t>* starts) const {
    keys.clear();
    if (starts) starts->clear();
    ForEachChar(text, [&](Utf8Char c, std::size_t pos) {
      keys.push_back(Key(c.code));
      if (starts) starts->push_back(pos);
    });
    if (starts) starts->push_back(text.size());
  }

  std::string search_;
  std::string replacement_;
  bool ignoreCase_;
  Keys pattern_;
  Keys keys_;                        // of the text being searched
  std::vector<std::size_t> starts_;  // of the text being searched
};

}  // namespace

std::string ReplaceAllOccurrences(std::string_view text, std::string_view search, std::string_view replacement,
                                  bool ignoreCase) {
  std::string replaced;
  if (!Replacer(search, replacement, ignoreCase).Replace(text, replaced)) return std::string(text);
  return replaced;
}

EntryRule ReplaceRule(const ReplaceOptions& options) {
  if (options.UseRegex) return RegexReplaceRule(options);
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    return [replacer = Replacer(options.Search, options.Replacement, options.IgnoreCase)](
               const RenameEntry&, std::size_t, std::string_view name, std::string_view, NameAndExt& out,
               RuleOutcome&) mutable { return replacer.Replace(name, out.Name) ? Renamed::Name : Renamed::No; };
  });
  return rule;
}

RuleOutcome ApplyReplace(RenameList& list, const ReplaceOptions& options, const Progress& progress,
                         const StopRequest& stop) {
  return ApplyRule(list, ReplaceRule(options), progress, stop);
}

}  // namespace quenlo
