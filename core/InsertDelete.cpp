#include "InsertDelete.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "IcuConverter.h"
#include "PlannedName.h"

namespace quenlo {

class CharacterEditor::Impl {
 public:
  explicit Impl(CharacterEdit edit) : edit_(std::move(edit)) {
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
      const std::size_t at = Gap(edit_.fromEnd ? chars - position : position);
      out.append(name.substr(0, at)).append(edit_.text).append(name.substr(at));
      return;
    }
    std::size_t first = position;
    std::size_t last = position + std::min(edit_.count, chars - position);
    if (edit_.fromEnd) {
      last = chars - position;
      first = last - std::min(edit_.count, last);
    }
    out.append(name.substr(0, Gap(first))).append(name.substr(Gap(last)));
  }

 private:
  // Finds the byte position of every gap between the characters of name;
  // returns how many characters it has.
  std::size_t FindGaps(std::string_view name) {
    // Most names are ASCII, where every byte stands alone but a carriage
    // return followed by a line feed: the iterator is spared for them.
    ascii_ = std::all_of(name.begin(), name.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
    if (ascii_) return name.size();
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

  std::size_t Gap(std::size_t index) const { return ascii_ ? index : gaps_[index]; }

  const CharacterEdit edit_;
  std::unique_ptr<icu::BreakIterator> breaks_;
  UText text_ = UTEXT_INITIALIZER;  // the name being split, reused from name to name
  bool ascii_ = true;
  std::vector<std::size_t> gaps_;
};

CharacterEditor::CharacterEditor(CharacterEdit edit) : impl_(std::make_unique<Impl>(std::move(edit))) {}

CharacterEditor::~CharacterEditor() = default;

void CharacterEditor::Edit(std::string_view name, std::string& out) { impl_->Edit(name, out); }

std::size_t ApplyInsertDelete(RenameList& list, const CharacterEdit& edit) {
  CharacterEditor editor(edit);
  std::size_t kept = 0;
  std::string edited;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    RenameEntry& entry = list.EntryAt(pos);
    editor.Edit(entry.NewName, edited);
    if (edited == entry.NewName) continue;
    if (IsSoundRuleResult(edited, entry.NewExt))
      entry.NewName.swap(edited);
    else
      ++kept;
  }
  return kept;
}

}  // namespace quenlo
