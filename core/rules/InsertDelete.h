#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/rules/NameRule.h"

namespace quenlo {

// The choices of the 插入或删除字符 rule: text put into a name, or characters
// taken out of it, at a position.
// Characters are what a reader sees as one (ICU's grapheme clusters): an
// emoji, a flag or a letter with a combining accent is never split.
struct InsertDeleteOptions {
  bool deleting = false;  // false: insert text; true: delete count characters
  std::string text;       // what is inserted
  std::size_t count = 1;  // how many characters are deleted
  // A gap between characters: from the start, 0 is before the first one; from
  // the end, 0 is after the last one. A position past the other end means
  // that end.
  std::size_t position = 0;
  bool fromEnd = false;
};

// Applies one edit to many names; the character boundaries are found by one
// ICU iterator, opened once.
class CharacterEditor {
 public:
  explicit CharacterEditor(InsertDeleteOptions edit);
  ~CharacterEditor();
  CharacterEditor(const CharacterEditor&) = delete;
  CharacterEditor& operator=(const CharacterEditor&) = delete;

  // Writes the edited name into out. Inserting puts the text into the gap;
  // deleting removes the characters after the gap when counted from the start,
  // and those before it when counted from the end, as many as there are up to
  // count.
  void Edit(std::string_view name, std::string& out);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Edits NewName of every entry, in list order; NewExt stays. A result that is
// no sound name (IsSoundRuleResult) leaves that entry's planned name as it
// was, and is counted.
EntryRule InsertDeleteRule(const InsertDeleteOptions& options);
RuleOutcome ApplyInsertDelete(RenameList& list, const InsertDeleteOptions& options, const Progress& progress = {},
                              const StopRequest& stop = {});

}  // namespace quenlo
