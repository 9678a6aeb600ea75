#include "core/list/PlannedName.h"

#include <cstring>

#include "core/text/Text.h"

namespace quenlo {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// The high bit set in the bytes of word that are zero (and maybe in some above
// a zero byte): not zero exactly when some byte is.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return (word - kOnes) & ~word & (kOnes << 7); }

// Words that together hold every byte of text, some twice, and nothing else:
// loads that overlap rather than a loop over the last bytes.
template <class Look>
void ForEachWord(std::string_view text, Look look) {
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) look(LoadBytes64(p + i));
    look(LoadBytes64(p + n - 8));
  } else if (n >= 4) {
    look(LoadBytes32(p) | LoadBytes32(p + n - 4) << 32);
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    look(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16 | (kOnes * 'a') << 24);  // 'a' fills the rest
  }
}

}  // namespace

NameFault PlannedNameFault(std::string_view name, std::string_view ext) {
  // Eight bytes at a time: the rules ask this for every entry of a list.
  std::uint64_t separators = 0, nuls = 0;
  const auto look = [&](std::uint64_t word) {
    separators |= ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(kPathSeparator)));
    nuls |= ZeroBytes(word);
  };
  ForEachWord(name, look);
  ForEachWord(ext, look);
  if (separators != 0) return NameFault::HoldsSeparator;
  const std::size_t size = name.size() + ext.size();
  // "." and ".." made of a name and an extension: "" + ".", "." + "", "" + "..", "." + "."
  const bool dots = size <= 2 && name.find_first_not_of('.') == std::string_view::npos &&
                    ext.find_first_not_of('.') == std::string_view::npos;
  return size == 0 || nuls != 0 || dots ? NameFault::NotAName : NameFault::None;
}

const char* NameFaultReason(NameFault fault) {
  switch (fault) {
    case NameFault::HoldsSeparator: return "文件名不能包含“/”";
    case NameFault::NotAName: return "不是有效的文件名";
    case NameFault::None: break;
  }
  return "";
}

bool IsSoundRuleResult(std::string_view name, std::string_view ext) {
  return !name.empty() && name.size() + ext.size() <= kMaxNameBytes && PlannedNameFault(name, ext) == NameFault::None;
}

}  // namespace quenlo
