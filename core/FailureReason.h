#pragma once

#include <string>

namespace quenlo {

// Why a rename failed, in the words the user reads, from the system's error
// number: the common cases in plain Chinese, any other in the system's own
// text.
std::string FailureReason(int error);

}  // namespace quenlo
