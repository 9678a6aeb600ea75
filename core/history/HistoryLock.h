#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"

namespace quenlo {

// How long an operation on the history waits for another window to let go of it.
inline constexpr std::chrono::milliseconds kHistoryLockWait{2000};

// Another window of the program kept the history for longer than the wait.
// Nothing was touched: no file renamed, no history file changed.
class HistoryBusy : public std::runtime_error {
 public:
  explicit HistoryBusy(const std::string& lockPath);
};

// Holds the history files of one program folder for this process alone: an
// exclusive lock of the file his.lock beside his.bin, kept while the object
// lives. The system lets it go when the process ends, however it ends. The
// lock needs no write access to his.lock. A waiter first takes a lock of the
// history's folder and keeps it until it has the history, so a single waiter
// gets the history when its holder lets go, even from a holder that takes it
// again at once. Several waiters have no order among them: each tries every
// few milliseconds, and the first to try after the history is let go gets it.
//
// Every change of the history (a batch run from the registration of its log
// to closing it, an undo from reading its log to rewriting it, the deletion of
// a log, every change of the index) happens under it. The lock belongs to the
// open file, so a second lock taken in the same process would wait for the
// first: the top-level operations take it, and the functions they call take
// it as proof that it is held.
class HistoryLock {
 public:
  // Waits up to wait for another process to let go. Throws HistoryBusy when it
  // does not, HistoryError when the lock file cannot be opened or locked.
  explicit HistoryLock(const std::string& appFolder, std::chrono::milliseconds wait = kHistoryLockWait);
  HistoryLock(const HistoryLock&) = delete;
  HistoryLock& operator=(const HistoryLock&) = delete;

 private:
  fs::File file_;  // closing it lets the lock go
};

std::string HistoryLockPath(const std::string& appFolder);

}  // namespace quenlo
