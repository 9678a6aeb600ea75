/*
 * Turns a system error number, or an entry's last-run failure, into the text the user reads; for
 * an entry, a refused name wins over an error number.
 */
#include "core/list/FailureReason.h"

#include <cerrno>

#include "core/fs/FileSystem.h"

namespace quenlo {

std::string FailureReason(int error) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY: return "目标位置已有同名文件";
    case EACCES:
    case EPERM: return "没有权限";
    case ENAMETOOLONG: return "文件名太长";
    case EROFS: return "文件系统是只读的";
    case ENOENT: return "文件或文件夹不存在";
    default: return fs::Reason(error);
  }
}

std::string FailureReason(const RenameEntry& entry) {
  // An empty Status means the last run left no failure on it.
  if (entry.Status.empty()) return {};
  if (entry.FailureFault != NameFault::None) return NameFaultReason(entry.FailureFault);
  return entry.FailureError != 0 ? FailureReason(entry.FailureError) : std::string();
}

}  // namespace quenlo
