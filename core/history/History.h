#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/history/HistoryError.h"

namespace quenlo {

class HistoryLock;

// One line of a run's log: where a file was, and the name it was given.
struct HistoryLine {
  std::string OldFullPath;
  std::string NewNameExt;
  friend bool operator==(const HistoryLine&, const HistoryLine&) = default;
};

// The local date and time as "yyyy-mm-dd hh-nn-ss", whatever the regional settings.
std::string HistoryStamp(std::time_t when);
std::string HistoryFolder(const std::string& appFolder);
std::string HistoryLogPath(const std::string& appFolder, const std::string& stamp);
std::string HistoryIndexPath(const std::string& appFolder);

// A log line's text without its terminator, and back. Parsing answers nothing
// for a line that is blank or malformed: without "|", with a bad escape, or
// holding a NUL byte.
std::string FormatHistoryLine(const HistoryLine& line);
std::optional<HistoryLine> ParseHistoryLine(std::string_view line);
// Whether the line names a rename that its undo can take back without
// reaching outside the old file's folder: an absolute old path and a bare new
// name. A run writes no other line.
bool IsUndoable(const HistoryLine& line);

// Adds a log to the index as its newest registration, dropping blank lines,
// lines that can name no log, and earlier lines of the same log, and removes
// the temporary files that an interrupted replacement of a history file left.
// A line is never dropped because its log is not found: a line names the log
// of its stamp in this history's folder, wherever the history was when the
// line was written.
void RegisterHistoryLog(const std::string& appFolder, const std::string& logPath, const HistoryLock& held);
// Takes the lines that name the stamp's log out of the index, once the log is
// deleted; the index stays as it is when none does.
void ForgetHistoryLog(const std::string& appFolder, const std::string& stamp, const HistoryLock& held);
// The stamps of the registered logs that exist in this history, each once at
// its newest registration, newest first. History files that are not regular
// files read like missing ones, lines longer than any line the program writes
// are passed over, and a history file far larger than the program writes is
// not read (HistoryError).
std::vector<std::string> ListHistoryLogs(const std::string& appFolder);
// Appends the lines of the stamp's log to lines as they are read, so that
// after an error the lines read before it are kept. A missing log has none.
void ReadHistoryLog(const std::string& appFolder, const std::string& stamp, std::vector<HistoryLine>& lines);
std::vector<HistoryLine> ReadHistoryLog(const std::string& appFolder, const std::string& stamp);

// Replaces the whole content of a text file by lines, each ended by CR LF, in
// one step: the old content stays whole until the new one is on disk.
void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines, const HistoryLock& held);

// The log of one run, open for appending while the run goes on. Each line is
// handed to the system at once.
class HistoryLogWriter {
 public:
  // Opens the regular file at path; anything else there stops the run.
  HistoryLogWriter(const std::string& path, const HistoryLock& held);
  const std::string& Path() const { return file_.Path(); }
  void Write(const HistoryLine& line);
  // Takes back the line written last.
  void Unwrite();
  // Syncs the log to disk and closes it.
  void Close();
  // Closes the log without a line in it, and removes it when this writer
  // created it: for a run that stops before it renamed anything.
  void Abandon();

 private:
  // Cuts the log back to its size before the last line, but only when it is
  // exactly as this process left it: bytes that someone else wrote are never
  // cut away.
  void TakeBackLast();

  fs::File file_;
  long long sizeBeforeLast_ = 0;
};

}  // namespace quenlo
