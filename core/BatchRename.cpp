#include "BatchRename.h"

#include <cerrno>
#include <vector>

#include "FileSystem.h"
#include "History.h"
#include "HistoryHome.h"
#include "Text.h"

namespace quenlo {

namespace {

void MakeHistoryFolder(const std::string& appFolder) {
  const std::string folder = HistoryFolder(appFolder);
  if (fs::FolderExists(folder)) return;
  const int error = fs::MakeFolder(folder);
  if (error != 0 && error != EEXIST) throw HistoryError("创建历史记录文件夹失败", folder, error);
}

// Closes and registers the log after a failure, so that the renames done
// before it can still be undone; then reports the failure, with whatever else
// failed on the way.
[[noreturn]] void FinishAfterFailure(HistoryLogWriter& log, const std::string& appFolder, HistoryError failure) {
  if (log.IsOpen()) {
    try {
      log.Close();
    } catch (const HistoryError& also) {
      failure = HistoryError(failure, also);
    }
  }
  try {
    RegisterHistoryLog(appFolder, log.Path());
  } catch (const HistoryError& also) {
    failure = HistoryError(failure, also);
  }
  throw failure;
}

}  // namespace

void BatchRenameFiles(RenameList& list, const std::string& appFolder, std::time_t now) {
  // The home first: every history file lives in it, and on a first run in the
  // user's data folder it may not exist yet.
  MakeHistoryHome(appFolder);
  MakeHistoryFolder(appFolder);
  HistoryLogWriter log(HistoryLogPath(appFolder, HistoryStamp(now)));
  std::vector<bool> renamed(list.Count(), false);
  const auto removeRenamed = [&] { list.RemoveWhere([&](std::size_t pos, const RenameEntry&) { return renamed[pos]; }); };
  try {
    for (std::size_t pos = list.Count(); pos-- > 0;) {
      RenameEntry& entry = list.EntryAt(pos);
      const std::string oldPath = entry.OldFullPath();
      if (!fs::FileExists(oldPath)) {
        entry.Status = kStatusSourceMissing;
        continue;
      }
      const std::string newPath = entry.NewFullPath();
      // The line goes to the log before the rename, so that no file is ever
      // renamed without its record, even if the program is killed between
      // the two; a rename that fails takes its line back.
      log.Write({oldPath, std::string(FinalComponent(newPath))});
      if (fs::RenameNoReplace(oldPath, newPath) == 0) {
        renamed[pos] = true;
      } else {
        entry.Status = kStatusRenameFailed;
        log.Unwrite();
      }
    }
  } catch (const HistoryError& failure) {
    removeRenamed();
    FinishAfterFailure(log, appFolder, failure);
  }
  removeRenamed();
  try {
    log.Close();
  } catch (const HistoryError& failure) {
    FinishAfterFailure(log, appFolder, failure);
  }
  RegisterHistoryLog(appFolder, log.Path());
}

}  // namespace quenlo
