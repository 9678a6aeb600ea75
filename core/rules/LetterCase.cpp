#include "core/rules/LetterCase.h"

#include <algorithm>

#include "core/text/Text.h"

namespace quenlo {

namespace {

// Works byte by byte: every byte of a multi-byte or an invalid sequence is at
// least 0x80, so only whole ASCII characters ever change.
void ChangeAsciiCase(std::string& text, bool toUpper) {
  if (toUpper)
    std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
  else
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
}

std::string ChangedAsciiCase(std::string_view text, bool toUpper) {
  std::string changed(text);
  ChangeAsciiCase(changed, toUpper);
  return changed;
}

}  // namespace

std::string AsciiUpperCase(std::string_view text) { return ChangedAsciiCase(text, true); }
std::string AsciiLowerCase(std::string_view text) { return ChangedAsciiCase(text, false); }

void ApplyLetterCase(RenameList& list, bool toUpper) {
  for (std::size_t pos = 0; pos < list.Count(); ++pos) ChangeAsciiCase(list.EntryAt(pos).NewName, toUpper);
}

}  // namespace quenlo
