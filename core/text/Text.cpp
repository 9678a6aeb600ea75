/*
 * Trims control characters and blanks from both ends of text and decodes percent escapes, using
 * the header's IsTrimmed and HexDigitValue.
 */
#include "core/text/Text.h"

namespace quenlo {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two digits must follow within the text: "%4" at the end is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    // Skips both digits, so a decoded "%" (from %25) is not decoded again.
    i += 2;
  }
  return out;
}

}  // namespace quenlo
