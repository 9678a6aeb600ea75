#include "core/rules/Numbering.h"

#include "core/list/PlannedName.h"
#include "core/text/IntegerText.h"

namespace quenlo {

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
