#include "core/history/History.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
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

bool IsPlainLine(std::string_view oldFullPath, std::string_view newNameExt) {
  return !oldFullPath.empty() && oldFullPath.front() == kPathSeparator && IsPlainField(oldFullPath) &&
         IsPlainField(newNameExt) && (newNameExt.empty() || newNameExt.back() != ' ');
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

// The largest index that is read. A run writes one line to the index: an
// index of 16 MB would name some 200,000 logs. A larger one was not written by
// the program in use (or is mostly a hole of a sparse file): it is not read,
// so that it can neither fill the memory nor keep the window busy, and the
// logs in the history's folder take its place.
constexpr long long kMaxIndexSize = 16LL << 20;

// A history file is read when it is a regular file; where something else is,
// there are no lines: a FIFO, a device or a link put in the place of a history
// file is neither waited on nor followed.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR || error == fs::kNotRegularFile; }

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

// The lines of the index that name a log, each as read and with its stamp.
// An index over its limit is replaced by a line for each log in the history's
// folder, oldest stamp first.
std::vector<std::pair<std::string, std::string>> IndexLines(const std::string& appFolder) {
  std::vector<std::pair<std::string, std::string>> lines;
  const std::string path = HistoryIndexPath(appFolder);
  const int error = fs::ForEachLine(path, kMaxLineLength, kMaxIndexSize, [&](std::string_view line) {
    if (const auto stamp = IndexLineStamp(line)) lines.emplace_back(line, *stamp);
  });
  if (error == 0 || IsMissing(error)) return lines;
  if (error != fs::kFileTooLarge) throw HistoryError("读取历史记录文件失败", path, error);
  lines.clear();
  const std::string folder = HistoryFolder(appFolder);
  const int listError = fs::ForEachName(folder, [&](std::string_view name) {
    if (fs::IsTemporaryName(name)) return;
    if (const auto stamp = IndexLineStamp(name))
      if (fs::IsRegularFile(folder + std::string(name))) lines.emplace_back(folder + std::string(name), *stamp);
  });
  if (listError != 0 && !IsMissing(listError)) throw HistoryError("读取历史记录文件夹失败", folder, listError);
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return lines;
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
  std::string out;
  AppendHistoryLine(out, line.OldFullPath, line.NewNameExt);
  return out;
}

void AppendHistoryLine(std::string& out, std::string_view oldFullPath, std::string_view newNameExt) {
  if (IsPlainLine(oldFullPath, newNameExt)) {
    ((out += oldFullPath) += '|') += newNameExt;
    return;
  }
  out += kEscapedMarker;
  AppendEscaped(out, oldFullPath);
  out += '|';
  AppendEscaped(out, newNameExt);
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
  std::vector<std::pair<std::string, std::string>> lines = IndexLines(appFolder);  // as read, and their stamps
  // Each log keeps the line of its newest registration only; a line whose log
  // is not found stays, as that log may be back (see ForgetHistoryLog for what
  // takes a line out).
  std::unordered_set<std::string> named;
  if (const auto stamp = IndexLineStamp(logPath)) named.emplace(*stamp);
  std::vector<std::string> kept{logPath};
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (named.insert(it->second).second) kept.push_back(std::move(it->first));
  std::reverse(kept.begin(), kept.end());
  RemoveHistoryTemporaries(appFolder, held);
  ReplaceTextFile(HistoryIndexPath(appFolder), kept, held);
}

void ForgetHistoryLog(const std::string& appFolder, const std::string& stamp, const HistoryLock& held) {
  std::vector<std::string> kept;
  bool named = false;
  for (auto& [line, lineStamp] : IndexLines(appFolder)) {
    if (lineStamp == stamp)
      named = true;
    else
      kept.push_back(std::move(line));
  }
  if (named) ReplaceTextFile(HistoryIndexPath(appFolder), kept, held);
}

void RemoveHistoryTemporaries(const std::string& appFolder, const HistoryLock&) {
  RemoveStaleTemporaries(appFolder);
  RemoveStaleTemporaries(HistoryFolder(appFolder));
}

std::vector<std::string> ListHistoryLogs(const std::string& appFolder) {
  std::vector<std::string> registered;
  for (auto& line : IndexLines(appFolder)) registered.push_back(std::move(line.second));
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

bool OpenHistoryLog(const std::string& appFolder, const std::string& stamp, fs::File& log) {
  const std::string path = HistoryLogPath(appFolder, stamp);
  const int error = log.OpenForReading(path);
  if (IsMissing(error)) return false;
  if (error != 0) throw HistoryError("读取历史记录文件失败", path, error);
  return true;
}

void ForEachHistoryLine(
    fs::File& log, const std::function<void(const HistoryLine& line, long long offset, std::size_t length)>& onLine,
    long long from) {
  const int error = fs::ForEachLineOf(
      log, kMaxLineLength, std::numeric_limits<long long>::max(),
      [&](std::string_view text, long long offset) {
        if (auto line = ParseHistoryLine(text)) onLine(*line, offset, text.size());
      },
      from);
  if (error != 0) throw HistoryError("读取历史记录文件失败", log.Path(), error);
}

std::string ReadHistoryTextAt(fs::File& log, long long offset, std::size_t length) {
  std::string text(length, '\0');
  std::size_t got = 0;
  if (const int error = log.ReadAt(offset, text.data(), length, got))
    throw HistoryError("读取历史记录文件失败", log.Path(), error);
  text.resize(got);
  return text;
}

void ReadHistoryLog(const std::string& appFolder, const std::string& stamp, std::vector<HistoryLine>& lines) {
  fs::File log;
  if (!OpenHistoryLog(appFolder, stamp, log)) return;
  ForEachHistoryLine(log, [&](const HistoryLine& line, long long, std::size_t) { lines.push_back(line); });
}

std::vector<HistoryLine> ReadHistoryLog(const std::string& appFolder, const std::string& stamp) {
  std::vector<HistoryLine> lines;
  ReadHistoryLog(appFolder, stamp, lines);
  return lines;
}

void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines, const HistoryLock& held) {
  TextFileReplacement replacement(path, held);
  for (const std::string& line : lines) replacement.Add(line);
  replacement.Commit();
}

namespace {
constexpr std::size_t kReplacementBuffer = 64 << 10;
}  // namespace

TextFileReplacement::TextFileReplacement(const std::string& path, const HistoryLock&) : path_(path) {
  if (const int error = file_.CreateTemporary(path)) throw HistoryError("创建历史记录文件失败", path, error);
}

void TextFileReplacement::Fail(const char* operation, int error) {
  const HistoryError failure(operation, path_, error);
  if (const int removeError = fs::RemoveFile(file_.Path()))
    throw HistoryError(failure, HistoryError("删除临时文件失败", file_.Path(), removeError));
  throw failure;
}

void TextFileReplacement::Add(std::string_view line) {
  (buffer_ += line) += kLineEnd;
  ++lines_;
  if (buffer_.size() >= kReplacementBuffer) Flush();
}

void TextFileReplacement::Flush() {
  if (const int error = file_.Write(buffer_)) Fail("写入历史记录文件失败", error);
  buffer_.clear();
}

void TextFileReplacement::Commit(fs::File* read) {
  Flush();
  if (const int error = file_.Sync()) Fail("保存历史记录文件失败", error);
  if (const int error = file_.Close()) Fail("关闭历史记录文件失败", error);
  if (read)
    if (const int error = read->OpenForReading(file_.Path())) Fail("读取历史记录文件失败", error);
  if (const int error = fs::ReplaceFile(file_.Path(), path_)) Fail("替换历史记录文件失败", error);
}

void TextFileReplacement::Discard() {
  if (const int error = file_.Close()) Fail("关闭历史记录文件失败", error);
  if (const int error = fs::RemoveFile(file_.Path())) throw HistoryError("删除临时文件失败", file_.Path(), error);
}

HistoryLogWriter::HistoryLogWriter(const std::string& path, const HistoryLock&) {
  if (const int error = log_.Open(path)) throw HistoryError("打开历史记录文件失败", path, error);
}

void HistoryLogWriter::Write(std::string_view oldFullPath, std::string_view newNameExt) {
  sizeBeforeLast_ = log_.Size();
  text_.clear();
  AppendHistoryLine(text_, oldFullPath, newNameExt);
  text_ += kLineEnd;
  if (const int error = log_.Append(text_)) {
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
  if (const int error = log_.TakeBack(sizeBeforeLast_)) throw HistoryError("写入历史记录文件失败", Path(), error);
}

void HistoryLogWriter::Abandon() {
  if (const int error = log_.Close()) throw HistoryError("关闭历史记录文件失败", Path(), error);
  if (!log_.Created() || log_.Size() != 0) return;
  if (const int error = fs::RemoveFile(Path())) throw HistoryError("删除历史记录文件失败", Path(), error);
}

void HistoryLogWriter::Close() {
  if (const int error = log_.Finish()) throw HistoryError("写入历史记录文件失败", Path(), error);
  if (const int error = log_.Sync()) throw HistoryError("保存历史记录文件失败", Path(), error);
  if (const int error = log_.Close()) throw HistoryError("关闭历史记录文件失败", Path(), error);
}

}  // namespace quenlo
