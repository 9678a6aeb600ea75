#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/fs/File.h"
#include "core/history/History.h"
#include "core/history/HistoryLock.h"
#include "core/util/Progress.h"

namespace quenlo {

inline constexpr const char* kUndoStatusMissing = "失败：文件不存在";
inline constexpr const char* kUndoStatusFailed = "失败";
// Followed by the stamp of the later run that renamed the row's file again.
inline constexpr const char* kUndoStatusRenamedLater = "失败：文件已被之后的重命名改名，请先撤消 ";

// The file's old name with its extension, and its folder with the trailing
// separator: the undo looks for the file under its new name in that folder.
std::string OldNameExt(const HistoryLine& line);
std::string OldLocation(const HistoryLine& line);

// The lines of one run's log as the undo shows them, each a row with what its
// undo did. A row holds where its line lies in the log, not the line: the text
// is read again when it is looked at, so that a log of any size is shown and
// undone in a few bytes of memory per line.
class UndoLog {
 public:
  UndoLog(std::string appFolder, std::string stamp);

  // Reads the rows of the stamp's log: none when there is no log. After a
  // failure (HistoryError) the rows read before it stay.
  void Read();

  std::size_t Count() const { return rows_.size(); }
  HistoryLine Line(std::size_t row) const;
  // The failure text of the row's last undo, empty while none failed.
  std::string Status(std::size_t row) const;
  // The system's error of the row's failed undo (ENOENT for a missing file).
  int FailureError(std::size_t row) const { return rows_[row].error; }

  // How many folders hold the files of the rows, and the highest of them (the
  // shortest path), as Read found them.
  std::size_t FolderCount() const { return folderCount_; }
  const std::string& TopFolder() const { return topFolder_; }

  // Gives each row's file its old name back by the rename rule, from the last
  // row to the first, so that names a run passed along a chain come back link
  // by link, and each folder comes back before the entries inside it.
  //
  // A file is looked for in its folder as the log gives it, except where a
  // folder above it that the log renamed later is not given its old name
  // back: there the file is looked for inside that folder's new name, where
  // it is. In that folder the file is looked for under the hidden name that a
  // two-step rename between its two names left when it was cut short, then
  // under its new name; one found under neither but under its old name there
  // was undone before, and its row counts as undone. So no file is renamed
  // at a path that no line of the log gave it.
  //
  // Undone rows leave; the others get a failure text and the system's error
  // (a row whose file a later run renamed again names that run). The stamp's
  // log then holds its lines minus those undone now, or is deleted (and its
  // lines taken out of the index) when none is left, so no record is lost
  // while its file still has its new name. The history is held throughout,
  // and the temporaries that a killed replacement of a history file left are
  // removed first. When another window changed the log since it was read, the
  // rows are read again and the log as it is now is undone.
  //
  // Returns false when the log could not be changed and stays as it was.
  // progress hears of every row before it is tried. When stop then answers
  // true, the undo ends there as a whole one does: the rows undone leave, and
  // the rows not reached stay, their failure texts of an earlier undo cleared.
  // While another window keeps the history beyond lockWait, HistoryBusy is
  // thrown; a failure to hold or read it throws HistoryError; either way
  // before any file is touched.
  bool Undo(const Progress& progress = {}, std::chrono::milliseconds lockWait = kHistoryLockWait,
            const StopRequest& stop = {});
  // How many files the last Undo gave their old names back.
  std::size_t Restored() const { return restored_; }

 private:
  enum class Failure : std::uint8_t { None, Missing, Failed, RenamedLater };
  struct Row {
    std::int64_t offset = 0;  // where the line's text lies in the log
    std::uint32_t length = 0;
    std::int32_t error = 0;
    std::uint32_t later = 0;  // for RenamedLater: the later run's stamp, as an index into laterStamps_
    Failure failure = Failure::None;
  };
  class Folders;
  class LaterRuns;

  void ReadFrom(fs::File& log);
  // The row's line; bar, when given, learns where its "|" lies in its text.
  std::optional<HistoryLine> LineAt(fs::File& log, const Row& row, std::size_t* bar = nullptr) const;
  bool UndoRow(std::size_t pos, Folders& folders, LaterRuns& later, std::size_t& bar);
  // Leaves in the log the lines of the rows not undone and those added after
  // the rows; false when it could not be changed.
  bool RewriteLog(const std::vector<bool>& undone, const HistoryLock& lock);

  std::string appFolder_;
  std::string stamp_;
  mutable fs::File log_;  // the log the rows lie in, open for reading
  std::vector<Row> rows_;
  long long extent_ = 0;  // where the lines after the rows' start in log_
  std::size_t folderCount_ = 0;
  std::string topFolder_;
  std::vector<std::string> laterStamps_;
  std::size_t restored_ = 0;
  mutable std::optional<std::pair<std::size_t, HistoryLine>> lastLine_;  // the row looked at last
};

// Deletes the stamp's log when there is one, and takes its lines out of the
// index; false when the log could not be deleted.
// Throws like UndoLog::Undo when the history cannot be held.
bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp,
                      std::chrono::milliseconds lockWait = kHistoryLockWait);

}  // namespace quenlo
