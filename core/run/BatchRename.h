#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

#include "core/history/HistoryLock.h"
#include "core/list/RenameList.h"
#include "core/util/Progress.h"

namespace quenlo {

inline constexpr const char* kStatusSourceMissing = "失败：原文件不存在";
inline constexpr const char* kStatusRenameFailed = "失败";

// A hidden name in the folder of path that nothing has, where the run puts a
// file while the others of its ring of names take theirs; and whether a name
// is one of them. No user names a file so: a file found under such a name is
// one the run put there.
std::string FreeTemporaryPath(const std::string& path);
bool IsTemporaryOfARing(std::string_view name);

// Gives the file or folder of every entry its NewFullPath by the rename rule,
// in RunOrder: from the bottom row up, each folder after the entries inside
// it, each entry after the file that holds its planned path, and a ring of
// names through one temporary name, logged like any rename. Entries left
// inside a renamed folder get its new path as their Location. The history is
// held from the start to the end; the log of now's stamp under appFolder is
// registered in the index before the first rename. Each success leaves the list and is logged; every other entry
// gets a failure text in Status and the system's error in FailureError (ENOENT
// for a missing file). An entry whose planned name is no file name is not
// tried: it fails with the fault in FailureFault and is not logged. progress
// hears of every entry before it is tried. When stop then answers true, the
// run ends there as a whole run does: what was renamed is logged and has left
// the list, and the entries not reached stay as they were, except that a
// failure of an earlier run is cleared, so that every text in the list tells
// this run's outcome.
// While another window keeps the history beyond lockWait, HistoryBusy is
// thrown and nothing is touched. A failure of the history files throws
// HistoryError: before the first rename nothing is touched, later the list
// holds what was done up to it.
void BatchRenameFiles(RenameList& list, const std::string& appFolder, std::time_t now, const Progress& progress = {},
                      std::chrono::milliseconds lockWait = kHistoryLockWait, const StopRequest& stop = {});

}  // namespace quenlo
