#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/fs/MappedAppender.h"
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
// The same, appended to out.
void AppendHistoryLine(std::string& out, std::string_view oldFullPath, std::string_view newNameExt);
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
// line was written. An index far larger than the program writes is not read
// but made anew: one line for each log in the history's folder, oldest stamp
// first, and this log last.
void RegisterHistoryLog(const std::string& appFolder, const std::string& logPath, const HistoryLock& held);
// Takes the lines that name the stamp's log out of the index, once the log is
// deleted; the index stays as it is when none does.
void ForgetHistoryLog(const std::string& appFolder, const std::string& stamp, const HistoryLock& held);
// The stamps of the registered logs that exist in this history, each once at
// its newest registration, newest first. History files that are not regular
// files read like missing ones, and lines longer than any line the program
// writes are passed over. An index far larger than the program writes is not
// read: the logs in the history's folder are offered instead, newest stamp
// first, as the next registration will register them.
std::vector<std::string> ListHistoryLogs(const std::string& appFolder);
// Removes the temporary files that a killed replacement of a history file left
// beside it (in the program folder and in the history's folder).
void RemoveHistoryTemporaries(const std::string& appFolder, const HistoryLock& held);

// Appends the lines of the stamp's log to lines as they are read, so that
// after an error the lines read before it are kept. A missing log has none. A
// log of any size is read; only each line's length is bounded.
void ReadHistoryLog(const std::string& appFolder, const std::string& stamp, std::vector<HistoryLine>& lines);
std::vector<HistoryLine> ReadHistoryLog(const std::string& appFolder, const std::string& stamp);
// Opens the stamp's log for reading; false when there is none (nothing, or no
// regular file, at its path).
bool OpenHistoryLog(const std::string& appFolder, const std::string& stamp, fs::File& log);
// Reads the log open in log from the line that starts at from on, handing over
// each line that parses with where its text lies in the file, so that it can
// be read again from there without holding the log in memory.
void ForEachHistoryLine(
    fs::File& log, const std::function<void(const HistoryLine& line, long long offset, std::size_t length)>& onLine,
    long long from = 0);
// The text at [offset, offset + length) of the log, and the line it holds:
// nothing when it holds none any more (another program changed the file).
std::string ReadHistoryTextAt(fs::File& log, long long offset, std::size_t length);

// Replaces the whole content of a text file by lines, each ended by CR LF, in
// one step: the old content stays whole until the new one is on disk.
void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines, const HistoryLock& held);

// The same, for content handed over line by line, of any length: the lines go
// to a temporary file beside path, which Commit puts in path's place. A
// replacement that fails removes its temporary; one given up otherwise leaves
// it to the next change of the history, which removes every stale temporary.
class TextFileReplacement {
 public:
  TextFileReplacement(const std::string& path, const HistoryLock& held);
  TextFileReplacement(const TextFileReplacement&) = delete;
  TextFileReplacement& operator=(const TextFileReplacement&) = delete;
  // Adds a line; its terminator is added.
  void Add(std::string_view line);
  // How many lines were added.
  std::size_t Lines() const { return lines_; }
  // Puts the new content in place, and keeps it open for reading in read.
  void Commit(fs::File* read = nullptr);
  // Gives the replacement up: the old content stays, the temporary goes.
  void Discard();

 private:
  [[noreturn]] void Fail(const char* operation, int error);
  void Flush();

  std::string path_;
  fs::File file_;
  std::string buffer_;
  std::size_t lines_ = 0;
};

// The log of one run, open for appending while the run goes on. Each line is
// in the file as soon as Write returns, without a system call of its own
// (through a memory mapping, see fs::MappedAppender), so that a line written
// before its rename is on record however the program ends after it.
class HistoryLogWriter {
 public:
  // Opens the regular file at path; anything else there stops the run.
  HistoryLogWriter(const std::string& path, const HistoryLock& held);
  const std::string& Path() const { return log_.Path(); }
  void Write(std::string_view oldFullPath, std::string_view newNameExt);
  // Takes back the line written last.
  void Unwrite();
  // Syncs the log to disk and closes it.
  void Close();
  // Closes the log without a line in it, and removes it when this writer
  // created it: for a run that stops before it renamed anything.
  void Abandon();

 private:
  // Takes the last line back, never bytes that someone else wrote.
  void TakeBackLast();

  fs::MappedAppender log_;
  long long sizeBeforeLast_ = 0;
  std::string text_;  // the line being written, its buffer kept from line to line
};

}  // namespace quenlo
