/*
 * Returns a view of the text without IsTrimmed characters at either end.
 */
#include "Text.h"

namespace quenlo {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace quenlo
