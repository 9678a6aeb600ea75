#pragma once

#include <string>
#include <string_view>

namespace quenlo {

// Sets out to text with its full-width forms (U+FF01 to U+FF5E, but for the
// full-width solidus, which would make a name a path) and the ideographic
// space turned into ASCII; with punctuation, also 。、「」『』【】〖〗《》〈〉“”‘’.
// False when nothing changes.
bool ToHalfWidth(std::string_view text, bool punctuation, std::string& out);

}  // namespace quenlo
