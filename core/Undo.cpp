#include "Undo.h"

#include <cerrno>

#include "FileSystem.h"
#include "Text.h"

namespace quenlo {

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
              const Progress& progress) {
  std::vector<bool> undone(rows.size(), false);
  for (std::size_t pos = rows.size(); pos-- > 0;) {
    if (progress) progress(rows.size() - 1 - pos, rows.size());
    UndoRow& row = rows[pos];
    const std::string current = row.Location() + row.line.NewNameExt;
    if (!fs::FileExists(current)) {
      row.Status = kUndoStatusMissing;
      row.FailureError = ENOENT;
    } else if (const int error = fs::RenameNoReplace(current, row.line.OldFullPath); error == 0) {
      undone[pos] = true;
    } else {
      row.Status = kUndoStatusFailed;
      row.FailureError = error;
    }
  }
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < rows.size(); ++pos) {
    if (undone[pos]) continue;
    if (kept != pos) rows[kept] = std::move(rows[pos]);
    ++kept;
  }
  rows.resize(kept);

  if (rows.empty()) return DeleteHistoryLog(appFolder, stamp);
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const UndoRow& row : rows) lines.push_back(FormatHistoryLine(row.line));
  try {
    ReplaceTextFile(HistoryLogPath(appFolder, stamp), lines);
  } catch (const HistoryError&) {
    // The old log stays whole, with every line of the rows left among its
    // lines; undoing it again reports the undone ones as missing.
    return false;
  }
  return true;
}

bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp) {
  const std::string path = HistoryLogPath(appFolder, stamp);
  return !fs::FileExists(path) || fs::RemoveFile(path) == 0;
}

}  // namespace quenlo
