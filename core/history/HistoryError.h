#pragma once

#include <stdexcept>
#include <string>

namespace quenlo {

// A failure of the history files: what failed, on which path, and the
// system's reason, all in the text that the user is shown.
class HistoryError : public std::runtime_error {
 public:
  HistoryError(const std::string& operation, const std::string& path, int error);
  HistoryError(const std::string& operation, const std::string& path, const std::string& reason);
  // The first failure, followed by a failure met while cleaning up after it.
  HistoryError(const HistoryError& first, const HistoryError& then);
};

}  // namespace quenlo
