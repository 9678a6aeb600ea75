#include "core/run/Undo.h"

#include <cerrno>
#include <unordered_map>

#include "core/fs/FileSystem.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// Deletes the stamp's log and takes its lines out of the index.
bool RemoveLog(const std::string& appFolder, const std::string& stamp, const HistoryLock& lock) {
  const std::string path = HistoryLogPath(appFolder, stamp);
  if (fs::FileExists(path) && fs::RemoveFile(path) != 0) return false;
  try {
    ForgetHistoryLog(appFolder, stamp, lock);
  } catch (const HistoryError&) {
    // The log is gone all the same. A line left in the index names a log that
    // no listing offers; it costs the index one line, no record.
  }
  return true;
}

// Where the file of a line is now: under its new name, or, where a rename
// between the two names was cut short between its two steps (a kill during a
// change of letter case), under the intermediate name of either direction.
// Empty when it is at none of them.
std::string CurrentPath(const UndoRow& row) {
  const std::string renamed = row.Location() + row.line.NewNameExt;
  // A folder, or a link never followed, as the run renamed them.
  if (fs::AnythingAt(renamed)) return renamed;
  for (const std::string& intermediate :
       {fs::IntermediatePath(row.line.OldFullPath, renamed), fs::IntermediatePath(renamed, row.line.OldFullPath)})
    if (fs::AnythingAt(intermediate)) return intermediate;
  return {};
}

// Gives the row's file its old name back; true when the row is undone. A
// file that is not under its new name but under its old one again was given
// it back already (by an undo that was killed or failed before it could
// rewrite the log): that row is undone too.
bool UndoRowFile(UndoRow& row) {
  if (!IsUndoable(row.line)) {
    row.Status = kUndoStatusFailed;  // no run wrote this line: nothing is touched
    return false;
  }
  const std::string current = CurrentPath(row);
  if (current.empty()) {
    if (fs::AnythingAt(row.line.OldFullPath)) return true;
    row.Status = kUndoStatusMissing;
    row.FailureError = ENOENT;
    return false;
  }
  if (const int error = fs::RenameNoReplace(current, row.line.OldFullPath)) {
    row.Status = kUndoStatusFailed;
    row.FailureError = error;
    return false;
  }
  return true;
}

// The log's lines minus one occurrence of each line undone now, the earliest:
// the dialog's rows came from the start of the log, and lines that another
// window appended after the dialog read it come later and stay.
std::vector<std::string> LinesLeft(const std::vector<HistoryLine>& logLines, const std::vector<HistoryLine>& undone) {
  std::unordered_map<std::string, std::size_t> toDrop;
  for (const HistoryLine& line : undone) ++toDrop[FormatHistoryLine(line)];
  std::vector<std::string> left;
  left.reserve(logLines.size());
  for (const HistoryLine& line : logLines) {
    std::string text = FormatHistoryLine(line);
    const auto drop = toDrop.find(text);
    if (drop != toDrop.end() && drop->second > 0)
      --drop->second;
    else
      left.push_back(std::move(text));
  }
  return left;
}

}  // namespace

std::string UndoRow::OldNameExt() const { return std::string(FinalComponent(line.OldFullPath)); }

std::string UndoRow::Location() const {
  return line.OldFullPath.substr(0, line.OldFullPath.size() - FinalComponent(line.OldFullPath).size());
}

std::vector<UndoRow> UndoRowsOf(std::vector<HistoryLine> lines) {
  std::vector<UndoRow> rows;
  rows.reserve(lines.size());
  for (HistoryLine& line : lines) rows.push_back({std::move(line), {}});
  return rows;
}

bool UndoRows(std::vector<UndoRow>& rows, const std::string& appFolder, const std::string& stamp,
              const Progress& progress, std::chrono::milliseconds lockWait, const StopRequest& stop) {
  const HistoryLock lock(appFolder, lockWait);
  // Read again under the lock: the log may have grown since the dialog read it.
  const std::vector<HistoryLine> logLines = ReadHistoryLog(appFolder, stamp);

  std::vector<bool> undone(rows.size(), false);
  for (std::size_t pos = rows.size(); pos-- > 0;) {
    if (progress) progress(rows.size() - 1 - pos, rows.size());
    if (stop && stop()) {
      // The rows not reached were not tried now: no text of an earlier try stays.
      for (std::size_t left = 0; left <= pos; ++left) {
        rows[left].Status.clear();
        rows[left].FailureError = 0;
      }
      break;
    }
    undone[pos] = UndoRowFile(rows[pos]);
  }
  std::vector<HistoryLine> undoneLines;
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < rows.size(); ++pos) {
    if (undone[pos]) {
      undoneLines.push_back(std::move(rows[pos].line));
      continue;
    }
    if (kept != pos) rows[kept] = std::move(rows[pos]);
    ++kept;
  }
  rows.resize(kept);

  const std::vector<std::string> left = LinesLeft(logLines, undoneLines);
  if (left.empty()) return RemoveLog(appFolder, stamp, lock);
  try {
    ReplaceTextFile(HistoryLogPath(appFolder, stamp), left, lock);
  } catch (const HistoryError&) {
    // The old log stays whole, with every line of the rows left among its
    // lines; undoing it again finds the files of the undone ones back under
    // their old names.
    return false;
  }
  return true;
}

bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp, std::chrono::milliseconds lockWait) {
  const HistoryLock lock(appFolder, lockWait);
  return RemoveLog(appFolder, stamp, lock);
}

}  // namespace quenlo
