#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/history/History.h"
#include "core/history/HistoryLock.h"
#include "core/util/Progress.h"

namespace quenlo {

inline constexpr const char* kUndoStatusMissing = "失败：文件不存在";
inline constexpr const char* kUndoStatusFailed = "失败";

// One line of a log as the undo shows it, with what its undo did.
struct UndoRow {
  HistoryLine line;
  std::string Status;
  int FailureError = 0;  // the system's error of the failed undo (ENOENT for a missing file)

  // The file's old name with its extension, and its folder with the trailing
  // separator: the undo looks for the file under its new name in that folder.
  std::string OldNameExt() const;
  std::string Location() const;
};

std::vector<UndoRow> UndoRowsOf(std::vector<HistoryLine> lines);

// Gives each row's file its old name back by the rename rule, from the last
// row to the first, so that names a run passed along a chain come back link
// by link. A file is looked for under its new name, and under the
// intermediate name that a killed change of letter case left; one found under
// neither but under its old name again was undone before, and its row counts
// as undone. Undone rows leave rows; the others get a failure text and the
// system's error, a row whose line no run could have written without touching
// anything. The stamp's log then holds its lines minus those undone now, or is
// deleted (and its lines taken out of the index) when none is left, so no
// record is lost while its file still has its new name. The history is held from reading the log to rewriting it.
// Returns false when the log could not be changed and stays as it was.
// progress hears of every row before it is tried. When stop then answers
// true, the undo ends there as a whole one does: the rows undone leave rows
// and the log, and the rows not reached stay, their failure texts of an
// earlier undo cleared. While another window keeps the history beyond
// lockWait, HistoryBusy is thrown; a failure to hold or read it throws
// HistoryError; either way before any file is touched.
bool UndoRows(std::vector<UndoRow>& rows, const std::string& appFolder, const std::string& stamp,
              const Progress& progress = {}, std::chrono::milliseconds lockWait = kHistoryLockWait,
              const StopRequest& stop = {});

// Deletes the stamp's log when there is one, and takes its lines out of the
// index; false when the log could not be deleted.
// Throws like UndoRows when the history cannot be held.
bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp,
                      std::chrono::milliseconds lockWait = kHistoryLockWait);

}  // namespace quenlo
