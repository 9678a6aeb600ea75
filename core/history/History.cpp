#include "core/history/History.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "core/fs/File.h"
#include "core/fs/FolderListing.h"
#include "core/fs/LineReader.h"
#include "core/history/HistoryLock.h"
#include "core/list/PlannedName.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIndexName = "his.bin";

// A path holds at most 4,096 bytes, and escaping at most triples a byte, so
// every line the program writes is shorter than this. A longer line is no
// line of the program's, and reading it whole could exhaust the memory.
constexpr std::size_t kMaxLineLength = 32 * 1024;

// Lines that a plain "old path|new name" cannot carry (a "|" or a line break
// in a name, blanks at the end that readers trim, bytes that are not UTF-8)
// are written in an escaped form instead: the marker "%", which no absolute
// path starts with, then both fields with every such byte, and "%" itself,
// written as "%" and two hexadecimal digits. So a plain line never begins
// with the marker, and an escaped line holds no byte that trimming, line
// splitting or the field split could touch.
constexpr char kEscapedMarker = '%';

bool IsEscapedByte(unsigned char byte) { return byte <= 32 || byte == 0x7F || byte == '|' || byte == '%'; }

bool IsPlainField(std::string_view field) {
  bool plain = true;
  ForEachChar(field, [&](Utf8Char c, std::size_t) {
    if (c.code >= kInvalidByteBase || c.code < 32 || c.code == '|') plain = false;
  });
  return plain;
}

bool IsPlainLine(const HistoryLine& line) {
  return !line.OldFullPath.empty() && line.OldFullPath.front() == kPathSeparator && IsPlainField(line.OldFullPath) &&
         IsPlainField(line.NewNameExt) && (line.NewNameExt.empty() || line.NewNameExt.back() != ' ');
}

void AppendEscaped(std::string& out, std::string_view field) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  ForEachChar(field, [&](Utf8Char c, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(field[pos]);
    if (c.code < kInvalidByteBase && !(c.length == 1 && IsEscapedByte(byte))) {
      out.append(field.substr(pos, c.length));
      return;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  });
}

// The largest history files that are read. A run of a million files writes
// one line to the index and a million lines to its log, about 100 bytes each
// for common paths: a log of 256 MB would need lines of 256 bytes on average,
// and an index of 16 MB some 200,000 logs. A larger file was not written by
// the program (or is mostly a hole of a sparse file) and is not read, so that
// it can neither fill the memory nor keep the window busy.
constexpr long long kMaxIndexSize = 16LL << 20;
constexpr long long kMaxLogSize = 256LL << 20;

// Reads the lines of a history file. Where no regular file is, there are no
// lines: a FIFO, a device or a link put in the place of a history file is
// neither waited on nor followed.
template <class OnLine>
void ReadLines(const std::string& path, long long maxSize, OnLine&& onLine) {
  const int error = fs::ForEachLine(path, kMaxLineLength, maxSize, onLine);
  if (error == fs::kFileTooLarge)
    throw HistoryError("读取历史记录文件失败", path,
                       "文件大于 " + std::to_string(maxSize >> 20) + " MB，不是本程序写的历史记录，未读取");
  if (error != 0 && error != ENOENT && error != ENOTDIR && error != fs::kNotRegularFile)
    throw HistoryError("读取历史记录文件失败", path, error);
}

constexpr std::string_view kLogExtension = ".txt";

// The stamp of the log that an index line names: the final component of its
// path, trimmed, without ".txt". The line names the log of that stamp in this
// history, wherever the history was when the line was written, so that a
// history moved with its folder keeps its runs. Nothing for a line that can
// name no log: blank, holding a NUL byte, or not ending in a stamp and ".txt".
std::optional<std::string_view> IndexLineStamp(std::string_view line) {
  const std::string_view path = Trim(line);
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string_view name = FinalComponent(path);
  if (name.size() <= kLogExtension.size() || name.substr(name.size() - kLogExtension.size()) != kLogExtension)
    return std::nullopt;
  return name.substr(0, name.size() - kLogExtension.size());
}

// Calls onLine for every index line that names a log, with the line as read
// and its stamp.
template <class OnLine>
void ReadIndex(const std::string& appFolder, OnLine&& onLine) {
  ReadLines(HistoryIndexPath(appFolder), kMaxIndexSize, [&](std::string_view line) {
    if (const auto stamp = IndexLineStamp(line)) onLine(line, *stamp);
  });
}

// A kill while a history file was being replaced leaves the temporary file
// beside it. While the lock is held nobody else is replacing a history file,
// so every temporary is stale; only names that the program gives its
// temporaries are taken for one, so a user's copy of a history file stays.
void RemoveStaleTemporaries(const std::string& folder) {
  std::vector<std::string> stale;
  const int error = fs::ForEachName(folder, [&](std::string_view name) {
    if (fs::IsTemporaryName(name)) stale.push_back(folder + std::string(name));
  });
  if (error == ENOENT) return;
  if (error != 0) throw HistoryError("读取历史记录文件夹失败", folder, error);
  for (const std::string& path : stale)
    if (fs::IsRegularFile(path))
      if (const int removeError = fs::RemoveFile(path)) throw HistoryError("删除临时文件失败", path, removeError);
}

}  // namespace

std::string HistoryStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string HistoryFolder(const std::string& appFolder) { return appFolder + "history" + kPathSeparator; }

std::string HistoryLogPath(const std::string& appFolder, const std::string& stamp) {
  return HistoryFolder(appFolder) + stamp + std::string(kLogExtension);
}

std::string HistoryIndexPath(const std::string& appFolder) { return appFolder + std::string(kIndexName); }

std::string FormatHistoryLine(const HistoryLine& line) {
  if (IsPlainLine(line)) return line.OldFullPath + "|" + line.NewNameExt;
  std::string out(1, kEscapedMarker);
  AppendEscaped(out, line.OldFullPath);
  out += '|';
  AppendEscaped(out, line.NewNameExt);
  return out;
}

std::optional<HistoryLine> ParseHistoryLine(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  text = Trim(text);
  const bool escaped = !text.empty() && text.front() == kEscapedMarker;
  if (escaped) text.remove_prefix(1);
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  HistoryLine line{std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))};
  if (escaped) {
    auto oldPath = PercentDecoded(line.OldFullPath);
    auto newName = PercentDecoded(line.NewNameExt);
    if (!oldPath || !newName) return std::nullopt;
    line = {std::move(*oldPath), std::move(*newName)};
    if (line.OldFullPath.find('\0') != std::string::npos || line.NewNameExt.find('\0') != std::string::npos)
      return std::nullopt;
  }
  return line;
}

bool IsUndoable(const HistoryLine& line) {
  return !line.OldFullPath.empty() && line.OldFullPath.front() == kPathSeparator &&
         line.OldFullPath.back() != kPathSeparator && PlannedNameFault(line.NewNameExt, {}) == NameFault::None;
}

void RegisterHistoryLog(const std::string& appFolder, const std::string& logPath, const HistoryLock& held) {
  std::vector<std::pair<std::string, std::string>> lines;  // as read, and their stamps
  ReadIndex(appFolder, [&](std::string_view line, std::string_view stamp) { lines.emplace_back(line, stamp); });
  // Each log keeps the line of its newest registration only; a line whose log
  // is not found stays, as that log may be back (see ForgetHistoryLog for what
  // takes a line out).
  std::unordered_set<std::string> named;
  if (const auto stamp = IndexLineStamp(logPath)) named.emplace(*stamp);
  std::vector<std::string> kept{logPath};
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (named.insert(it->second).second) kept.push_back(std::move(it->first));
  std::reverse(kept.begin(), kept.end());
  RemoveStaleTemporaries(appFolder);
  RemoveStaleTemporaries(HistoryFolder(appFolder));
  ReplaceTextFile(HistoryIndexPath(appFolder), kept, held);
}

void ForgetHistoryLog(const std::string& appFolder, const std::string& stamp, const HistoryLock& held) {
  std::vector<std::string> kept;
  bool named = false;
  ReadIndex(appFolder, [&](std::string_view line, std::string_view lineStamp) {
    if (lineStamp == stamp)
      named = true;
    else
      kept.emplace_back(line);
  });
  if (named) ReplaceTextFile(HistoryIndexPath(appFolder), kept, held);
}

std::vector<std::string> ListHistoryLogs(const std::string& appFolder) {
  std::vector<std::string> registered;
  ReadIndex(appFolder, [&](std::string_view, std::string_view stamp) { registered.emplace_back(stamp); });
  // A log registered again counts at its newest registration only.
  std::vector<bool> newest(registered.size());
  std::unordered_set<std::string_view> seen;  // views of the strings in registered, which stay in place
  seen.reserve(registered.size());
  for (std::size_t pos = registered.size(); pos-- > 0;) newest[pos] = seen.insert(registered[pos]).second;
  std::vector<std::string> stamps;
  std::string log = HistoryFolder(appFolder);  // one buffer for every log's path
  const std::size_t folderLength = log.size();
  for (std::size_t pos = 0; pos < registered.size(); ++pos) {
    if (!newest[pos]) continue;
    log.resize(folderLength);
    (log += registered[pos]) += kLogExtension;
    if (fs::IsRegularFile(log)) stamps.push_back(std::move(registered[pos]));
  }
  std::reverse(stamps.begin(), stamps.end());
  return stamps;
}

void ReadHistoryLog(const std::string& appFolder, const std::string& stamp, std::vector<HistoryLine>& lines) {
  ReadLines(HistoryLogPath(appFolder, stamp), kMaxLogSize, [&](std::string_view text) {
    if (auto line = ParseHistoryLine(text)) lines.push_back(std::move(*line));
  });
}

std::vector<HistoryLine> ReadHistoryLog(const std::string& appFolder, const std::string& stamp) {
  std::vector<HistoryLine> lines;
  ReadHistoryLog(appFolder, stamp, lines);
  return lines;
}

void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines, const HistoryLock&) {
  fs::File file;
  if (const int error = file.CreateTemporary(path)) throw HistoryError("创建历史记录文件失败", path, error);
  std::string content;
  for (const std::string& line : lines) (content += line) += kLineEnd;
  int error = file.Write(content);
  const char* failed = "写入历史记录文件失败";
  if (error == 0 && (error = file.Sync())) failed = "保存历史记录文件失败";
  if (error == 0 && (error = file.Close())) failed = "关闭历史记录文件失败";
  if (error == 0 && (error = fs::ReplaceFile(file.Path(), path))) failed = "替换历史记录文件失败";
  if (error == 0) return;
  const HistoryError failure(failed, path, error);
  if (const int removeError = fs::RemoveFile(file.Path()))
    throw HistoryError(failure, HistoryError("删除临时文件失败", file.Path(), removeError));
  throw failure;
}

HistoryLogWriter::HistoryLogWriter(const std::string& path, const HistoryLock&) {
  if (const int error = file_.OpenForAppend(path)) throw HistoryError("打开历史记录文件失败", path, error);
}

void HistoryLogWriter::Write(const HistoryLine& line) {
  sizeBeforeLast_ = file_.Size();
  std::string text = FormatHistoryLine(line);
  text += kLineEnd;
  if (const int error = file_.Write(text)) {
    const HistoryError failure("写入历史记录文件失败", Path(), error);
    // A line cut short by a full disk would read back as a wrong name.
    try {
      TakeBackLast();
    } catch (const HistoryError& also) {
      throw HistoryError(failure, also);
    }
    throw failure;
  }
}

void HistoryLogWriter::Unwrite() { TakeBackLast(); }

void HistoryLogWriter::TakeBackLast() {
  long long onDisk = 0;
  if (const int error = file_.SizeOnDisk(onDisk)) throw HistoryError("写入历史记录文件失败", Path(), error);
  if (onDisk != file_.Size()) throw HistoryError("写入历史记录文件失败", Path(), "文件已被其他程序写入，未作截断");
  if (const int error = file_.Truncate(sizeBeforeLast_)) throw HistoryError("写入历史记录文件失败", Path(), error);
}

void HistoryLogWriter::Abandon() {
  if (const int error = file_.Close()) throw HistoryError("关闭历史记录文件失败", Path(), error);
  if (!file_.Created() || file_.Size() != 0) return;
  if (const int error = fs::RemoveFile(Path())) throw HistoryError("删除历史记录文件失败", Path(), error);
}

void HistoryLogWriter::Close() {
  if (const int error = file_.Sync()) throw HistoryError("保存历史记录文件失败", Path(), error);
  if (const int error = file_.Close()) throw HistoryError("关闭历史记录文件失败", Path(), error);
}

}  // namespace quenlo
