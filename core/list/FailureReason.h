#pragma once

#include <string>

#include "core/list/RenameList.h"

namespace quenlo {

// Why a rename failed, in the words the user reads, from the system's error
// number: the common cases in plain Chinese, any other in the system's own
// text.
std::string FailureReason(int error);

// Why the last run did not rename the entry: its refused planned name or its
// system error; empty when the last run left no failure on it.
std::string FailureReason(const RenameEntry& entry);

}  // namespace quenlo
