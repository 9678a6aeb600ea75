#include "core/rules/InsertDelete.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/text/IcuConverter.h"
#include "core/text/Utf8.h"

namespace quenlo {

class CharacterEditor::Impl {
 public:
  explicit Impl(InsertDeleteOptions edit) : edit_(std::move(edit)) {
    UErrorCode status = U_ZERO_ERROR;
    breaks_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    CheckIcu(status, "character boundaries unavailable");
  }

  ~Impl() { utext_close(&text_); }

  void Edit(std::string_view name, std::string& out) {
    const std::size_t chars = FindGaps(name);
    const std::size_t position = std::min(edit_.position, chars);
    out.clear();
    if (!edit_.deleting) {
      const std::size_t at = gaps_[edit_.fromEnd ? chars - position : position];
      out.append(name.substr(0, at)).append(edit_.text).append(name.substr(at));
      return;
    }
    std::size_t first = position;
    std::size_t last = position + std::min(edit_.count, chars - position);
    if (edit_.fromEnd) {
      last = chars - position;
      first = last - std::min(edit_.count, last);
    }
    out.append(name.substr(0, gaps_[first])).append(name.substr(gaps_[last]));
  }

 private:
  // Finds the byte position of every gap between the characters of name;
  // returns how many characters it has.
  std::size_t FindGaps(std::string_view name) {
    gaps_.clear();
    bool standAlone = true;
    ForEachChar(name, [&](Utf8Char c, std::size_t pos) {
      gaps_.push_back(pos);
      standAlone = standAlone && StandsAlone(c.code);
    });
    gaps_.push_back(name.size());
    // Most names hold no character that joins its neighbours: the iterator is
    // spared for them.
    if (standAlone) return gaps_.size() - 1;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, name.data(), static_cast<std::int64_t>(name.size()), &status);
    breaks_->setText(&text_, status);
    CheckIcu(status, "character boundaries of a name");
    // The UTF-8 text's indexes are byte positions.
    gaps_.clear();
    for (std::int32_t gap = breaks_->first(); gap != icu::BreakIterator::DONE; gap = breaks_->next())
      gaps_.push_back(static_cast<std::size_t>(gap));
    return gaps_.size() - 1;
  }

  // True for a character that is one on its own wherever it stands: one that
  // no rule of grapheme clusters joins to its neighbours (ASCII but the
  // carriage return before a line feed, Chinese characters, most letters), and
  // a byte of no valid UTF-8.
  static bool StandsAlone(char32_t code) {
    if (code < 0x80) return code != '\r';
    return code >= kInvalidByteBase ||
           u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
  }

  const InsertDeleteOptions edit_;
  std::unique_ptr<icu::BreakIterator> breaks_;
  UText text_ = UTEXT_INITIALIZER;  // the name being split, reused from name to name
  std::vector<std::size_t> gaps_;
};

CharacterEditor::CharacterEditor(InsertDeleteOptions edit) : impl_(std::make_unique<Impl>(std::move(edit))) {}

CharacterEditor::~CharacterEditor() = default;

void CharacterEditor::Edit(std::string_view name, std::string& out) { impl_->Edit(name, out); }

EntryRule InsertDeleteRule(const InsertDeleteOptions& options) {
  EntryRule rule;
  rule.MakeNamer = Namers([options] {
    return [editor = std::make_shared<CharacterEditor>(options)](const RenameEntry&, std::size_t, std::string_view name,
                                                                 std::string_view, NameAndExt& out, RuleOutcome&) {
      editor->Edit(name, out.Name);
      return Renamed::Name;
    };
  });
  return rule;
}

RuleOutcome ApplyInsertDelete(RenameList& list, const InsertDeleteOptions& options, const Progress& progress,
                              const StopRequest& stop) {
  return ApplyRule(list, InsertDeleteRule(options), progress, stop);
}

}  // namespace quenlo
