#include "core/history/HistoryLock.h"

#include <cerrno>
#include <thread>

#include "core/fs/File.h"
#include "core/history/HistoryError.h"

namespace quenlo {

HistoryBusy::HistoryBusy(const std::string& lockPath) : std::runtime_error("历史记录正被另一个窗口使用：" + lockPath) {}

namespace {

// Takes the lock of file, trying in short steps until the deadline: the system
// offers no wait with a deadline for it.
void TakeInTime(fs::File& file, std::chrono::steady_clock::time_point deadline, const std::string& lockPath) {
  for (;;) {
    const int error = file.TryLock();
    if (error == 0) return;
    if (error != EWOULDBLOCK) throw HistoryError("锁定历史记录失败", file.Path(), error);
    if (std::chrono::steady_clock::now() >= deadline) throw HistoryBusy(lockPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

HistoryLock::HistoryLock(const std::string& appFolder, std::chrono::milliseconds wait) {
  const std::string path = HistoryLockPath(appFolder);
  if (const int error = file_.OpenForLocking(path)) throw HistoryError("打开历史记录锁文件失败", path, error);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Waiters queue for their turn, held by a lock of the history's folder: the
  // one whose turn it is takes the history as soon as its holder lets go,
  // since a holder that wants it back has to wait for its turn too.
  fs::File turn;
  if (const int error = turn.OpenFolderForLocking(appFolder))
    throw HistoryError("打开历史记录文件夹失败", appFolder, error);
  TakeInTime(turn, deadline, path);
  TakeInTime(file_, deadline, path);
}

std::string HistoryLockPath(const std::string& appFolder) { return appFolder + "his.lock"; }

}  // namespace quenlo
