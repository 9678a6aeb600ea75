#include "Undo.h"

#include <cerrno>
#include <unordered_map>

#include "FileSystem.h"
#include "Text.h"

namespace quenlo {

namespace {

bool RemoveLog(const std::string& path) { return !fs::FileExists(path) || fs::RemoveFile(path) == 0; }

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
    UndoRow& row = rows[pos];
    const std::string current = row.Location() + row.line.NewNameExt;
    if (!IsUndoable(row.line)) {
      row.Status = kUndoStatusFailed;  // no run wrote this line: nothing is touched
    } else if (!fs::FileExists(current)) {
      row.Status = kUndoStatusMissing;
      row.FailureError = ENOENT;
    } else if (const int error = fs::RenameNoReplace(current, row.line.OldFullPath); error == 0) {
      undone[pos] = true;
    } else {
      row.Status = kUndoStatusFailed;
      row.FailureError = error;
    }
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

  const std::string path = HistoryLogPath(appFolder, stamp);
  const std::vector<std::string> left = LinesLeft(logLines, undoneLines);
  if (left.empty()) return RemoveLog(path);
  try {
    ReplaceTextFile(path, left, lock);
  } catch (const HistoryError&) {
    // The old log stays whole, with every line of the rows left among its
    // lines; undoing it again reports the undone ones as missing.
    return false;
  }
  return true;
}

bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp, std::chrono::milliseconds lockWait) {
  const HistoryLock lock(appFolder, lockWait);
  return RemoveLog(HistoryLogPath(appFolder, stamp));
}

}  // namespace quenlo
