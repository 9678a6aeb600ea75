#include "core/run/BatchRename.h"

#include <cerrno>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/history/History.h"
#include "core/history/HistoryHome.h"
#include "core/list/PlannedName.h"
#include "core/list/RunOrder.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

void MakeHistoryFolder(const std::string& appFolder) {
  const std::string folder = HistoryFolder(appFolder);
  if (!fs::FolderExists(folder)) MakeHistoryFolderAt(folder);
}

// Opens the run's log and registers it before the first rename, so that the
// undo dialog offers the run however it ends, killed or stopped by a full disk
// included. A log that this run created and cannot register is removed again:
// nothing would ever offer or delete it.
HistoryLogWriter OpenRegisteredLog(const std::string& appFolder, std::time_t now, const HistoryLock& lock) {
  HistoryLogWriter log(HistoryLogPath(appFolder, HistoryStamp(now)), lock);
  try {
    RegisterHistoryLog(appFolder, log.Path(), lock);
  } catch (const HistoryError& failure) {
    try {
      log.Abandon();
    } catch (const HistoryError& also) {
      throw HistoryError(failure, also);
    }
    throw;
  }
  return log;
}

// Whether a failed rename left the file under the intermediate name of a
// two-step rename that could not step back: then its line stays, from which
// the undo finds the file.
bool LeftAtIntermediate(const std::string& oldPath, const std::string& newPath) {
  return !fs::AnythingAt(oldPath) && fs::AnythingAt(fs::IntermediatePath(oldPath, newPath));
}

void MarkFailed(RenameEntry& entry, const char* status, int error, NameFault fault = NameFault::None) {
  entry.Status = status;
  entry.FailureError = error;
  entry.FailureFault = fault;
}

// A planned name that is no file name is never tried: one holding "/" would
// move the file into another folder, where its log line, which holds only
// the final name, cannot lead the undo. Such an entry gets no log line.
bool RefusedForItsName(RenameEntry& entry) {
  const NameFault fault = PlannedNameFault(entry.NewName, entry.NewExt);
  if (fault == NameFault::None) return false;
  MarkFailed(entry, kStatusRenameFailed, 0, fault);
  return true;
}

// An entry that a stopped run did not reach was not tried: a text of an
// earlier run would read as this run's failure.
void ClearFailure(RenameEntry& entry) {
  entry.Status.clear();
  entry.FailureError = 0;
  entry.FailureFault = NameFault::None;
}

}  // namespace

void BatchRenameFiles(RenameList& list, const std::string& appFolder, std::time_t now, const Progress& progress,
                      std::chrono::milliseconds lockWait, const StopRequest& stop) {
  // The home first: every history file, the lock included, lives in it, and on
  // a first run in the user's data folder it may not exist yet.
  MakeHistoryHome(appFolder);
  const HistoryLock lock(appFolder, lockWait);
  MakeHistoryFolder(appFolder);
  HistoryLogWriter log = OpenRegisteredLog(appFolder, now, lock);

  const RunOrder order(list);
  std::vector<bool> renamed(list.Count(), false);
  FolderMoves moves;
  // What the run did, put into the list: the renamed entries leave it, and
  // those left inside a renamed folder get its new path as their Location.
  const auto settle = [&] {
    list.RemoveWhere([&](std::size_t pos, const RenameEntry&) { return renamed[pos]; });
    moves.Relocate(list);
  };
  try {
    const std::size_t total = order.Count();
    for (std::size_t step = 0; step < total; ++step) {
      if (progress) progress(step, total);
      if (stop && stop()) {
        for (std::size_t left = step; left < total; ++left) ClearFailure(list.EntryAt(order[left]));
        break;
      }
      const std::size_t pos = order[step];
      RenameEntry& entry = list.EntryAt(pos);
      if (RefusedForItsName(entry)) continue;
      std::string oldPath = entry.OldFullPath();
      // A link is renamed itself, so it is never followed to be found.
      if (!fs::ExistsAs(oldPath, entry.IsFolder)) {
        MarkFailed(entry, kStatusSourceMissing, ENOENT);
        continue;
      }
      const std::string newPath = entry.NewFullPath();
      // The line goes to the log before the rename, so that no file is ever
      // renamed without its record, even if the program is killed between
      // the two; a rename that fails takes its line back.
      log.Write(oldPath, FinalComponent(newPath));
      if (const int error = fs::RenameNoReplace(oldPath, newPath); error == 0) {
        renamed[pos] = true;
        if (entry.IsFolder) moves.Add(std::move(oldPath), std::string(FinalComponent(newPath)));
      } else {
        MarkFailed(entry, kStatusRenameFailed, error);
        if (!LeftAtIntermediate(oldPath, newPath)) log.Unwrite();
      }
    }
  } catch (const HistoryError& failure) {
    settle();
    // The lines written before the failure stay: the log is closed before the
    // failure is reported, with whatever else failed on the way.
    try {
      log.Close();
    } catch (const HistoryError& also) {
      throw HistoryError(failure, also);
    }
    throw;
  }
  settle();
  log.Close();
}

}  // namespace quenlo
