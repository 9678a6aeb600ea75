#include "core/run/Undo.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "core/fs/FileSystem.h"
#include "core/run/BatchRename.h"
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

std::uint64_t HashOf(std::string_view text) { return std::hash<std::string_view>()(text); }

// Calls onFolder for the path of every folder that holds path, the highest
// first, each without its trailing separator ("/a", "/a/b" for "/a/b/c").
template <class OnFolder>
void ForEachFolderAbove(std::string_view path, OnFolder&& onFolder) {
  for (std::size_t end = path.find(kPathSeparator, 1); end != std::string_view::npos;
       end = path.find(kPathSeparator, end + 1))
    onFolder(path.substr(0, end));
}

}  // namespace

std::string OldNameExt(const HistoryLine& line) { return std::string(FinalComponent(line.OldFullPath)); }

std::string OldLocation(const HistoryLine& line) {
  return line.OldFullPath.substr(0, line.OldFullPath.size() - FinalComponent(line.OldFullPath).size());
}

// The lines the undo could not undo that may have been folders: those whose
// new path holds a folder, or nothing (then what they were is not known), by
// their old paths. A folder whose own line is not undone keeps its new name,
// and the files of the lines inside it that come earlier in the log (a run
// renames a folder after what it holds) are there, under that name. The
// lines are kept as their places in the log, not as text.
class UndoLog::Folders {
 public:
  explicit Folders(const UndoLog& undo) : undo_(undo) {}

  void Add(std::size_t row, std::string_view oldPath) {
    rows_[HashOf(oldPath)].push_back(static_cast<std::uint32_t>(row));
    lastLocation_.reset();
  }

  // Where the files of a line's folder (location, with its trailing
  // separator) are now: each folder above them whose line was not undone
  // under the name that line gave it.
  std::string Where(const std::string& location) {
    if (rows_.empty()) return location;
    if (lastLocation_ && *lastLocation_ == location) return lastWhere_;
    std::string where;
    std::size_t start = 0;
    ForEachFolderAbove(location, [&](std::string_view folder) {
      where += location.substr(start, folder.size() - start);
      start = folder.size();
      if (const auto renamed = NewNameOf(folder))
        where.replace(where.rfind(kPathSeparator) + 1, std::string::npos, *renamed);
    });
    where += kPathSeparator;
    lastLocation_ = location;
    lastWhere_ = where;
    return where;
  }

 private:
  // The new name that the latest line added for folder gave it, if one did:
  // the lines are added from the end of the log up, so that is the first line
  // after the ones still to come that renamed the folder.
  std::optional<std::string> NewNameOf(std::string_view folder) const {
    const auto found = rows_.find(HashOf(folder));
    if (found == rows_.end()) return std::nullopt;
    for (auto row = found->second.rbegin(); row != found->second.rend(); ++row) {
      const auto line = undo_.LineAt(undo_.log_, undo_.rows_[*row]);
      if (line && line->OldFullPath == folder) return line->NewNameExt;
    }
    return std::nullopt;
  }

  const UndoLog& undo_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> rows_;  // by the hash of the line's old path
  std::optional<std::string> lastLocation_;
  std::string lastWhere_;
};

// The rows whose files were not found, and the later runs that renamed those
// files, or a folder above them, again: their logs name the path where the
// row's file was looked for as an old path. Only hashes of the paths are kept.
class UndoLog::LaterRuns {
 public:
  // The row's file was looked for at folder + name and not found.
  void Add(std::size_t row, const std::string& folder, std::string_view name) {
    const auto [it, isNew] = folderIndex_.try_emplace(HashOf(folder), static_cast<std::uint32_t>(folders_.size()));
    if (isNew) {
      std::vector<std::uint64_t>& above = folders_.emplace_back();
      ForEachFolderAbove(folder, [&](std::string_view path) { above.push_back(HashOf(path)); });
      std::reverse(above.begin(), above.end());  // the deepest first
    }
    std::string path = folder;
    path += name;
    missing_.push_back({static_cast<std::uint32_t>(row), HashOf(path), it->second});
  }

  // Looks through the logs of the runs after stamp, oldest first, and marks
  // each row added with the first of them that renamed its file or the
  // deepest folder above it.
  void Find(UndoLog& log) {
    if (missing_.empty()) return;
    std::unordered_map<std::uint64_t, std::uint32_t> renamedBy;  // path hash -> later log, plus one; 0: none yet
    for (const Missing& m : missing_) renamedBy.emplace(m.file, 0);
    for (const auto& above : folders_)
      for (const std::uint64_t folder : above) renamedBy.emplace(folder, 0);
    std::vector<std::string> later;
    try {
      for (std::string& stamp : ListHistoryLogs(log.appFolder_))
        if (stamp > log.stamp_) later.push_back(std::move(stamp));
      std::sort(later.begin(), later.end());
      for (std::size_t k = 0; k < later.size(); ++k) {
        fs::File other;
        if (!OpenHistoryLog(log.appFolder_, later[k], other)) continue;
        ForEachHistoryLine(other, [&](const HistoryLine& line, long long, std::size_t) {
          const auto found = renamedBy.find(HashOf(line.OldFullPath));
          if (found != renamedBy.end() && found->second == 0) found->second = static_cast<std::uint32_t>(k + 1);
        });
      }
    } catch (const HistoryError&) {
      // Which later run renamed a file is a hint: without it the row tells
      // that its file is not found, which is true as well.
      return;
    }
    for (const Missing& m : missing_) {
      std::uint32_t by = renamedBy[m.file];
      for (std::size_t i = 0; by == 0 && i < folders_[m.folder].size(); ++i) by = renamedBy[folders_[m.folder][i]];
      if (by == 0) continue;
      Row& row = log.rows_[m.row];
      row.failure = Failure::RenamedLater;
      const auto known = std::find(log.laterStamps_.begin(), log.laterStamps_.end(), later[by - 1]);
      row.later = static_cast<std::uint32_t>(known - log.laterStamps_.begin());
      if (known == log.laterStamps_.end()) log.laterStamps_.push_back(later[by - 1]);
    }
  }

 private:
  struct Missing {
    std::uint32_t row;
    std::uint64_t file;
    std::uint32_t folder;  // index into folders_
  };
  std::vector<Missing> missing_;
  std::vector<std::vector<std::uint64_t>> folders_;               // per folder: its hash and those of the ones above it
  std::unordered_map<std::uint64_t, std::uint32_t> folderIndex_;  // by the folder's hash
};

UndoLog::UndoLog(std::string appFolder, std::string stamp)
    : appFolder_(std::move(appFolder)), stamp_(std::move(stamp)) {}

void UndoLog::Read() {
  fs::File log;
  if (!OpenHistoryLog(appFolder_, stamp_, log)) {
    log_ = fs::File();
    rows_.clear();
    extent_ = 0;
    folderCount_ = 0;
    topFolder_.clear();
    return;
  }
  ReadFrom(log);
}

void UndoLog::ReadFrom(fs::File& log) {
  log_ = std::move(log);
  rows_.clear();
  laterStamps_.clear();
  lastLine_.reset();
  extent_ = 0;
  topFolder_.clear();
  std::unordered_set<std::uint64_t> folders;
  const auto count = [&] { folderCount_ = folders.size(); };
  try {
    ForEachHistoryLine(log_, [&](const HistoryLine& line, long long offset, std::size_t length) {
      rows_.push_back({offset, static_cast<std::uint32_t>(length)});
      // A terminator follows the text: the next line starts after it.
      extent_ = offset + static_cast<long long>(length) + 1;
      const std::string_view location =
          std::string_view(line.OldFullPath)
              .substr(0, line.OldFullPath.size() - FinalComponent(line.OldFullPath).size());
      if (folders.insert(HashOf(location)).second && (topFolder_.empty() || location.size() < topFolder_.size()))
        topFolder_ = location;
    });
  } catch (const HistoryError&) {
    count();
    throw;
  }
  count();
}

std::optional<HistoryLine> UndoLog::LineAt(fs::File& log, const Row& row, std::size_t* bar) const {
  const std::string text = ReadHistoryTextAt(log, row.offset, row.length);
  if (bar) *bar = text.find('|');
  return ParseHistoryLine(text);
}

HistoryLine UndoLog::Line(std::size_t row) const {
  if (lastLine_ && lastLine_->first == row) return lastLine_->second;
  std::optional<HistoryLine> line;
  try {
    line = LineAt(log_, rows_[row]);
  } catch (const HistoryError&) {
    // Only shown: a line that cannot be read again shows empty, and its undo
    // reports the failure.
  }
  lastLine_.emplace(row, line ? std::move(*line) : HistoryLine{});
  return lastLine_->second;
}

std::string UndoLog::Status(std::size_t row) const {
  switch (rows_[row].failure) {
    case Failure::None: return {};
    case Failure::Missing: return kUndoStatusMissing;
    case Failure::Failed: return kUndoStatusFailed;
    case Failure::RenamedLater: return kUndoStatusRenamedLater + laterStamps_[rows_[row].later];
  }
  return {};
}

// Gives the row's file its old name back; true when the row is undone.
bool UndoLog::UndoRow(std::size_t pos, Folders& folders, LaterRuns& later, std::size_t& bar) {
  Row& row = rows_[pos];
  row.failure = Failure::Failed;
  row.error = 0;
  const std::optional<HistoryLine> line = LineAt(log_, row, &bar);
  // A line that no run could have written without touching anything: nothing is touched.
  if (!line || !IsUndoable(*line)) return false;
  const std::string folder = folders.Where(OldLocation(*line));
  const std::string old = folder + OldNameExt(*line);
  const std::string renamed = folder + line->NewNameExt;
  // The file of a ring that was to leave its temporary name is there still:
  // whatever has the name it was to take is another file.
  if (IsTemporaryOfARing(OldNameExt(*line)) && fs::AnythingAt(old)) {
    row.failure = Failure::None;
    return true;
  }
  // Under the hidden name of a rename between the two names that was cut short
  // between its two steps (looked at first: another hard link of the file may
  // hold the new name meanwhile), or else under its new name.
  std::string current;
  bool atIntermediate = false;
  for (const std::string& intermediate : {fs::IntermediatePath(old, renamed), fs::IntermediatePath(renamed, old)}) {
    if (current.empty() && fs::AnythingAt(intermediate)) {
      current = intermediate;
      atIntermediate = true;
    }
  }
  if (current.empty() && fs::AnythingAt(renamed)) current = renamed;
  if (current.empty()) {
    // Given back before, by an undo that was killed or could not rewrite the log.
    if (fs::AnythingAt(old)) {
      row.failure = Failure::None;
      return true;
    }
    row.failure = Failure::Missing;
    row.error = ENOENT;
    later.Add(pos, folder, line->NewNameExt);
    folders.Add(pos, line->OldFullPath);  // a folder that is not found holds nothing that is found
    return false;
  }
  if (const int error = fs::RenameNoReplace(current, old)) {
    row.error = error;
    // A file found under a hidden name goes to the name the log gave it, where
    // the user expects it, when it cannot have its old one; should that fail
    // too, it stays where the log leads the next undo.
    if (atIntermediate && fs::RenameNoReplace(current, renamed) == 0) current = renamed;
    fs::Kind kind{};
    if (fs::KindAt(current, kind) == 0 && kind == fs::Kind::Folder) folders.Add(pos, line->OldFullPath);
    return false;
  }
  row.failure = Failure::None;
  ++restored_;
  return true;
}

bool UndoLog::Undo(const Progress& progress, std::chrono::milliseconds lockWait, const StopRequest& stop) {
  const HistoryLock lock(appFolder_, lockWait);
  RemoveHistoryTemporaries(appFolder_, lock);
  restored_ = 0;
  fs::File current;
  if (!OpenHistoryLog(appFolder_, stamp_, current)) {
    // Deleted, or wholly undone, by another window: no record is left to undo.
    rows_.clear();
    log_ = fs::File();
    return true;
  }
  // Another window may have changed the log since its rows were read: a log
  // replaced since is read again; one that only grew keeps the rows read, and
  // the lines added after them stay in it untouched.
  fs::File::Id before, now;
  long long size = 0;
  const bool same = log_.IsOpen() && log_.Identity(before) == 0 && current.Identity(now) == 0 && before == now &&
                    current.SizeOnDisk(size) == 0 && size >= extent_;
  if (!same) ReadFrom(current);

  // Each line undone is struck out of the log at once (its "|" blanked, so
  // that no reader takes it for a line): an undo killed half-way leaves only
  // lines still to undo, and the next one is not misled by the files given
  // their old names since. Where the log cannot be written so, the undo goes
  // on without: the log is brought in line at the end all the same.
  fs::File strike;
  fs::File::Id strikeId;
  bool striking = strike.OpenForWriting(log_.Path()) == 0 && strike.Identity(strikeId) == 0 &&
                  log_.Identity(before) == 0 && strikeId == before;
  std::vector<bool> undone(rows_.size(), false);
  Folders folders(*this);
  LaterRuns later;
  for (std::size_t pos = rows_.size(); pos-- > 0;) {
    if (progress) progress(rows_.size() - 1 - pos, rows_.size());
    if (stop && stop()) {
      // The rows not reached were not tried now: no text of an earlier try stays.
      for (std::size_t left = 0; left <= pos; ++left) {
        rows_[left].failure = Failure::None;
        rows_[left].error = 0;
      }
      break;
    }
    std::size_t bar = std::string::npos;
    undone[pos] = UndoRow(pos, folders, later, bar);
    if (undone[pos] && striking && bar != std::string::npos)
      striking = strike.WriteAt(rows_[pos].offset + static_cast<long long>(bar), " ") == 0;
  }
  later.Find(*this);
  return RewriteLog(undone, lock);
}

bool UndoLog::RewriteLog(const std::vector<bool>& undone, const HistoryLock& lock) {
  lastLine_.reset();
  std::vector<Row> left;
  for (std::size_t pos = 0; pos < rows_.size(); ++pos)
    if (!undone[pos]) left.push_back(rows_[pos]);
  const std::string path = HistoryLogPath(appFolder_, stamp_);
  try {
    TextFileReplacement replacement(path, lock);
    std::vector<Row> moved;
    long long offset = 0;
    for (const Row& row : left) {
      const std::string text = ReadHistoryTextAt(log_, row.offset, row.length);
      // A line that its run took back after the rows were read is no record.
      if (!ParseHistoryLine(text)) continue;
      replacement.Add(text);
      moved.push_back(row);
      moved.back().offset = offset;
      offset += static_cast<long long>(text.size()) + 2;
    }
    const long long extent = offset;
    // Lines a later run of the same second added after the rows were read.
    ForEachHistoryLine(
        log_, [&](const HistoryLine& line, long long, std::size_t) { replacement.Add(FormatHistoryLine(line)); },
        extent_);
    if (replacement.Lines() == 0) {
      replacement.Discard();
      rows_.clear();
      log_ = fs::File();
      extent_ = 0;
      return RemoveLog(appFolder_, stamp_, lock);
    }
    fs::File fresh;
    replacement.Commit(&fresh);
    log_ = std::move(fresh);
    rows_ = std::move(moved);
    extent_ = extent;
  } catch (const HistoryError&) {
    // The old log stays whole, with every line of the rows left among its
    // lines; undoing it again finds the files of the undone ones back under
    // their old names.
    rows_ = std::move(left);
    return false;
  }
  return true;
}

bool DeleteHistoryLog(const std::string& appFolder, const std::string& stamp, std::chrono::milliseconds lockWait) {
  const HistoryLock lock(appFolder, lockWait);
  RemoveHistoryTemporaries(appFolder, lock);
  return RemoveLog(appFolder, stamp, lock);
}

}  // namespace quenlo
