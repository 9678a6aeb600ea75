#include "core/run/BatchRename.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/history/History.h"
#include "core/history/HistoryHome.h"
#include "core/list/PlannedName.h"
#include "core/list/RunOrder.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// Marks the temporary names of rings: hidden, and with a word no user types.
constexpr std::string_view kRingMark = ".quenlo-ring-";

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

// One batch run: takes the entries in RunOrder, renaming each file, logging
// each rename before it happens, and remembers what it did for the list.
class BatchRun {
 public:
  BatchRun(RenameList& list, HistoryLogWriter& log) : list_(list), log_(log), renamed_(list.Count(), false) {}

  void Take(RunStep step) {
    RenameEntry& entry = list_.EntryAt(step.pos);
    switch (step.kind) {
      case StepKind::Rename: Rename(step.pos, entry); return;
      case StepKind::ToTemporary: ToTemporary(step.pos, entry); return;
      case StepKind::FromTemporary: FromTemporary(step.pos, entry); return;
    }
  }

  // Whether a ring of names is open: a file waits under a temporary name.
  bool InRing() const { return !temporaries_.empty(); }

  // What the run did, put into the list: the renamed entries leave it, and
  // those left inside a renamed folder get its new path as their Location. A
  // file still under a temporary name (a failure of the history stopped its
  // ring) gets its old name back, or else is listed under the temporary one.
  void Settle() {
    for (const auto& [pos, temporary] : temporaries_) PutBack(list_.EntryAt(pos), temporary);
    temporaries_.clear();
    list_.RemoveWhere([&](std::size_t pos, const RenameEntry&) { return renamed_[pos]; });
    moves_.Relocate(list_);
  }

 private:
  void Rename(std::size_t pos, RenameEntry& entry) {
    if (RefusedForItsName(entry)) return;
    std::string oldPath = entry.OldFullPath();
    // A link is renamed itself, so it is never followed to be found.
    if (!fs::ExistsAs(oldPath, entry.IsFolder)) {
      MarkFailed(entry, kStatusSourceMissing, ENOENT);
      return;
    }
    const std::string newPath = entry.NewFullPath();
    // The line goes to the log before the rename, so that no file is ever
    // renamed without its record, even if the program is killed between
    // the two; a rename that fails takes its line back.
    log_.Write(oldPath, FinalComponent(newPath));
    if (const int error = fs::RenameNoReplace(oldPath, newPath); error == 0) {
      Renamed(pos, entry, std::move(oldPath), newPath);
    } else {
      MarkFailed(entry, kStatusRenameFailed, error);
      if (!LeftAtIntermediate(oldPath, newPath)) log_.Unwrite();
    }
  }

  // The first step of a ring: the file leaves its name for the one whose turn
  // is next, logged like any rename, so the undo finds it under the
  // temporary name whenever the run ends.
  void ToTemporary(std::size_t pos, RenameEntry& entry) {
    if (RefusedForItsName(entry)) return;
    const std::string oldPath = entry.OldFullPath();
    if (!fs::ExistsAs(oldPath, entry.IsFolder)) {
      MarkFailed(entry, kStatusSourceMissing, ENOENT);
      return;
    }
    std::string temporary = FreeTemporaryPath(oldPath);
    log_.Write(oldPath, FinalComponent(temporary));
    if (const int error = fs::RenameNoReplace(oldPath, temporary)) {
      MarkFailed(entry, kStatusRenameFailed, error);
      log_.Unwrite();
      return;
    }
    temporaries_.emplace(pos, std::move(temporary));
  }

  // The last step of a ring: the file takes its planned name, freed by the
  // others, or else goes back to its old name.
  void FromTemporary(std::size_t pos, RenameEntry& entry) {
    const auto waiting = temporaries_.find(pos);
    if (waiting == temporaries_.end()) return;  // its first step failed, and told why
    const std::string temporary = waiting->second;
    const std::string newPath = entry.NewFullPath();
    log_.Write(temporary, FinalComponent(newPath));
    const int error = fs::RenameNoReplace(temporary, newPath);
    temporaries_.erase(waiting);
    if (error == 0) {
      Renamed(pos, entry, entry.OldFullPath(), newPath);
      return;
    }
    MarkFailed(entry, kStatusRenameFailed, error);
    // The line of a rename that did not happen goes before the file leaves
    // the temporary name: should it stay, the undo must not find that name
    // free and move whatever has the planned name there.
    try {
      log_.Unwrite();
    } catch (const HistoryError&) {
      ListUnder(entry, temporary);
      throw;
    }
    PutBack(entry, temporary);
  }

  // A file left under a temporary name goes back to its old name, where the
  // log's line for the temporary name finds it undone; where another file
  // took that name meanwhile, the entry is listed under the temporary name.
  void PutBack(RenameEntry& entry, const std::string& temporary) {
    if (fs::RenameNoReplace(temporary, entry.OldFullPath()) != 0) ListUnder(entry, temporary);
  }

  void ListUnder(RenameEntry& entry, const std::string& temporary) {
    if (entry.IsFolder) moves_.Add(entry.OldFullPath(), std::string(FinalComponent(temporary)));
    entry.OldName = FinalComponent(temporary);
    entry.OldExt.clear();
  }

  void Renamed(std::size_t pos, const RenameEntry& entry, std::string oldPath, const std::string& newPath) {
    renamed_[pos] = true;
    if (entry.IsFolder) moves_.Add(std::move(oldPath), std::string(FinalComponent(newPath)));
  }

  RenameList& list_;
  HistoryLogWriter& log_;
  std::vector<bool> renamed_;
  FolderMoves moves_;
  std::unordered_map<std::size_t, std::string> temporaries_;  // of the files waiting in a ring
};

}  // namespace

std::string FreeTemporaryPath(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind(kPathSeparator) + 1);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>()(path));
  for (int attempt = 0;; ++attempt) {
    std::string temporary = folder + std::string(kRingMark) + hash;
    if (attempt > 0) temporary += "-" + std::to_string(attempt);
    if (!fs::AnythingAt(temporary)) return temporary;
  }
}

bool IsTemporaryOfARing(std::string_view name) { return name.starts_with(kRingMark); }

void BatchRenameFiles(RenameList& list, const std::string& appFolder, std::time_t now, const Progress& progress,
                      std::chrono::milliseconds lockWait, const StopRequest& stop) {
  // The home first: every history file, the lock included, lives in it, and on
  // a first run in the user's data folder it may not exist yet.
  MakeHistoryHome(appFolder);
  const HistoryLock lock(appFolder, lockWait);
  MakeHistoryFolder(appFolder);
  HistoryLogWriter log = OpenRegisteredLog(appFolder, now, lock);

  const RunOrder order(list);
  BatchRun run(list, log);
  try {
    const std::size_t total = order.Count();
    for (std::size_t step = 0; step < total; ++step) {
      if (progress) progress(step, total);
      // A ring of names once begun is finished first: a file under a
      // temporary name would leave its entry pointing at another file.
      if (stop && !run.InRing() && stop()) {
        for (std::size_t left = step; left < total; ++left) ClearFailure(list.EntryAt(order[left].pos));
        break;
      }
      run.Take(order[step]);
    }
  } catch (const HistoryError& failure) {
    run.Settle();
    // The lines written before the failure stay: the log is closed before the
    // failure is reported, with whatever else failed on the way.
    try {
      log.Close();
    } catch (const HistoryError& also) {
      throw HistoryError(failure, also);
    }
    throw;
  }
  run.Settle();
  log.Close();
}

}  // namespace quenlo
