#pragma once

#include <string>
#include <vector>

#include "core/list/RenameList.h"

// The field of one column of every entry, from the top row down.
inline std::vector<std::string> Fields(const quenlo::RenameList& list, quenlo::Column column) {
  std::vector<std::string> values;
  for (std::size_t i = 0; i < list.Count(); ++i) values.push_back(quenlo::EntryField(list.EntryAt(i), column));
  return values;
}
