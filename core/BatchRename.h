#pragma once

#include <ctime>
#include <string>

#include "Progress.h"
#include "RenameList.h"

namespace quenlo {

inline constexpr const char* kStatusSourceMissing = "失败：原文件不存在";
inline constexpr const char* kStatusRenameFailed = "失败";

// Gives the file of every entry its NewFullPath by the rename rule, walking
// from the bottom row up. Each success leaves the list and is logged in the
// log of now's stamp under appFolder; every other entry gets a failure text in
// Status and the system's error in FailureError (ENOENT for a missing file).
// The log is then registered in the index. A failure of the history files
// throws HistoryError; the list then holds what was done up to it. progress
// hears of every entry before it is tried.
void BatchRenameFiles(RenameList& list, const std::string& appFolder, std::time_t now,
                      const Progress& progress = {});

}  // namespace quenlo
