#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/list/RenameList.h"

namespace quenlo {

// Compares two names as the column sort orders them: as their GB18030 bytes
// (GBK order for Chinese), with only the ASCII letters a-z counted as A-Z,
// byte by byte as unsigned numbers, a text before every longer text it begins.
// A byte that is no valid UTF-8 sorts after every character, by its value.
// Negative when a comes first, zero when equal, positive when b comes first.
int CompareAsciiNoCase(std::string_view a, std::string_view b);

// The natural order of names: as CompareAsciiNoCase, except that a run of
// ASCII digits compares as the number it writes (IMG_2 before IMG_10, 007
// equal to 7), and so do Chinese numerals between 第 and one of 集, 章, 话,
// 話, 季, 部, 期 (第二集 before 第十集 before 第十一集 before 第一百集, and
// 第二集 equal to 第2集). Names that this leaves equal are ordered by
// CompareAsciiNoCase, so that only the same text compares equal.
int CompareNatural(std::string_view a, std::string_view b);

// The positions 0 .. count - 1 ordered by textAt(position) under
// CompareAsciiNoCase, or CompareNatural when natural, ascending or
// descending; positions whose texts compare equal keep their order. Each text
// is read and turned into its key once.
std::vector<std::size_t> SortedOrder(std::size_t count, const std::function<std::string_view(std::size_t)>& textAt,
                                     bool ascending, bool natural = false);

// SortedOrder for many small sets of names in turn, such as the folders of a
// tree: the converter and the buffers are set up once for all of them.
class NameSorter {
 public:
  NameSorter();
  ~NameSorter();
  NameSorter(const NameSorter&) = delete;
  NameSorter& operator=(const NameSorter&) = delete;

  // As SortedOrder; the result lives until the next call.
  const std::vector<std::size_t>& Order(std::size_t count, const std::function<std::string_view(std::size_t)>& textAt,
                                        bool ascending, bool natural = false);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Reorders the entries by the field of column under CompareAsciiNoCase, or
// CompareNatural when natural, ascending or descending; entries whose fields
// compare equal keep their order. Whole entries move, with their selection.
void SortList(RenameList& list, Column column, bool ascending, bool natural = false);

}  // namespace quenlo
