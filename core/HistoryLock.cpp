#include "HistoryLock.h"

#include <cerrno>
#include <thread>

#include "History.h"

namespace quenlo {

HistoryBusy::HistoryBusy(const std::string& lockPath)
    : std::runtime_error("历史记录正被另一个窗口使用：" + lockPath) {}

HistoryLock::HistoryLock(const std::string& appFolder, std::chrono::milliseconds wait) {
  const std::string path = HistoryLockPath(appFolder);
  if (const int error = file_.OpenForLocking(path)) throw HistoryError("打开历史记录锁文件失败", path, error);
  // The system offers no wait with a deadline for this lock: polling in short
  // steps keeps the wait bounded.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int error = file_.TryLock();
    if (error == 0) return;
    if (error != EWOULDBLOCK) throw HistoryError("锁定历史记录失败", path, error);
    if (std::chrono::steady_clock::now() >= deadline) throw HistoryBusy(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string HistoryLockPath(const std::string& appFolder) { return appFolder + "his.lock"; }

}  // namespace quenlo
