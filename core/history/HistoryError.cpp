/*
 * Builds the text the user is shown for a history failure: the operation and path joined by a
 * full-width colon, then the reason on the next line.
 */
#include "core/history/HistoryError.h"

#include "core/fs/FileSystem.h"

namespace quenlo {

HistoryError::HistoryError(const std::string& operation, const std::string& path, int error)
    : std::runtime_error(operation + "：" + path + "\n" + fs::Reason(error)) {}

HistoryError::HistoryError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error(operation + "：" + path + "\n" + reason) {}

// The two failures are parted by a blank line, the first one on top.
HistoryError::HistoryError(const HistoryError& first, const HistoryError& then)
    : std::runtime_error(std::string(first.what()) + "\n\n" + then.what()) {}

}  // namespace quenlo
