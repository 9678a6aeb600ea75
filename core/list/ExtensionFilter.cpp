/*
 * Lists the distinct old extensions of a rename list, matched case-blind through an upper-cased
 * copy of each kept in a hash set, and narrows the list to one extension matched exactly.
 */
#include "core/list/ExtensionFilter.h"

#include <functional>
#include <unordered_set>

#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// The text with every character upper-cased by the simple mapping.
void AppendUpper(std::string& out, std::string_view text) {
  ForEachChar(text, [&](Utf8Char c, std::size_t) {
    if (c.code < 0x80)
      out.push_back(AsciiUpper(static_cast<char>(c.code)));
    else
      AppendChar(out, SimpleUpper(c.code));
  });
}

// Transparent, so the set, compared with std::equal_to<>, is searched by string_view without
// building a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

std::vector<std::string> DistinctExtensions(const RenameList& list) {
  std::vector<std::string> result;
  std::unordered_set<std::string, TextHash, std::equal_to<>> seen;  // upper-cased forms
  std::string upper;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    const std::string& ext = list.EntryAt(pos).OldExt;
    upper.clear();
    AppendUpper(upper, ext);
    // With jpg then JPG, both become JPG, so jpg is kept and JPG skipped.
    if (seen.find(std::string_view(upper)) != seen.end()) continue;
    seen.insert(upper);
    result.push_back(ext);
  }
  return result;
}

void KeepOnlyExtension(RenameList& list, std::string_view ext) {
  // Compares bytes exactly, so case variants grouped together above are removed here.
  list.RemoveWhere([ext](std::size_t, const RenameEntry& entry) { return entry.OldExt != ext; });
}

}  // namespace quenlo
