#include "core/rules/Numbering.h"

#include <charconv>

#include "core/list/PlannedName.h"

namespace quenlo {

namespace {

// Enough for every digit of a 32-bit magnitude.
constexpr std::size_t kMaxDigits = 10;

// Appends the decimal form of number with at least digits digits; the plain
// form is the padded form with one digit.
void AppendPaddedNumber(std::string& out, std::int32_t number, std::int32_t digits) {
  // The magnitude in unsigned arithmetic, so that -2147483648 has one too.
  const std::uint32_t bits = static_cast<std::uint32_t>(number);
  const std::uint32_t magnitude = number < 0 ? 0u - bits : bits;
  char buffer[kMaxDigits];
  const auto length = static_cast<std::size_t>(std::to_chars(buffer, buffer + kMaxDigits, magnitude).ptr - buffer);
  if (number < 0) out.push_back('-');
  const std::size_t wanted = digits > 0 ? static_cast<std::size_t>(digits) : 0;
  if (wanted > length) out.append(wanted - length, '0');
  out.append(buffer, length);
}

}  // namespace

void ApplyNumbering(RenameList& list, std::int32_t mode, std::int32_t start, std::int32_t digits, std::int32_t step,
                    std::string_view text1, std::string_view text2) {
  // The counter runs in unsigned arithmetic, which wraps around by definition;
  // converting it back keeps its bits.
  std::uint32_t counter = static_cast<std::uint32_t>(start);
  const std::uint32_t increment = static_cast<std::uint32_t>(step);
  std::string numbered;
  const std::size_t count = list.Count();
  for (std::size_t pos = 0; pos < count; ++pos, counter += increment) {
    const auto number = static_cast<std::int32_t>(counter);
    RenameEntry& entry = list.EntryAt(pos);
    switch (mode) {
      case 1:
        numbered.assign(text1);
        AppendPaddedNumber(numbered, number, digits);
        break;
      case 2:
        numbered.assign(entry.NewName);
        AppendPaddedNumber(numbered, number, 1);
        break;
      case 3:
        numbered.clear();
        AppendPaddedNumber(numbered, number, 1);
        numbered.append(text2);
        break;
      default:  // mode 4
        numbered.clear();
        AppendPaddedNumber(numbered, number, 1);
        numbered.append(entry.NewName);
        break;
    }
    if (PlannedNameFault(numbered, entry.NewExt) == NameFault::None) entry.NewName = numbered;
  }
}

}  // namespace quenlo
