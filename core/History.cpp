#include "History.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "HistoryLock.h"
#include "PlannedName.h"
#include "RenameList.h"
#include "Text.h"
#include "Utf8.h"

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

// Reads the lines of a history file. Where no regular file is, there are no
// lines: a FIFO, a device or a link put in the place of a history file is
// neither waited on nor followed.
template <class OnLine>
void ReadLines(const std::string& path, OnLine&& onLine) {
  const int error = fs::ForEachLine(path, kMaxLineLength, onLine);
  if (error != 0 && error != ENOENT && error != ENOTDIR && error != fs::kNotRegularFile)
    throw HistoryError("读取历史记录文件失败", path, error);
}

// Whether an index line names a log that still exists. A NUL byte would cut
// the path short when it is handed to the system.
bool NamesLog(std::string_view path) {
  return !Trim(path).empty() && path.find('\0') == std::string_view::npos && fs::IsRegularFile(std::string(path));
}

// A kill while the index was being replaced leaves the temporary file beside
// it, as big as the index. While the lock is held nobody else is replacing the
// index, so every such file is stale.
bool IsIndexTemporaryName(std::string_view name) {
  constexpr std::size_t kSuffixLength = 6;  // the unique suffix of fs::File::CreateTemporary
  if (name.size() != kIndexName.size() + 1 + kSuffixLength || name.substr(0, kIndexName.size()) != kIndexName ||
      name[kIndexName.size()] != '.')
    return false;
  return std::all_of(name.end() - kSuffixLength, name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

void RemoveStaleIndexTemporaries(const std::string& appFolder) {
  std::vector<std::string> stale;
  if (const int error = fs::ForEachName(appFolder, [&](std::string_view name) {
        if (IsIndexTemporaryName(name)) stale.push_back(appFolder + std::string(name));
      }))
    throw HistoryError("读取历史记录文件夹失败", appFolder, error);
  for (const std::string& path : stale)
    if (fs::IsRegularFile(path))
      if (const int error = fs::RemoveFile(path)) throw HistoryError("删除临时文件失败", path, error);
}

}  // namespace

HistoryError::HistoryError(const std::string& operation, const std::string& path, int error)
    : std::runtime_error(operation + "：" + path + "\n" + fs::Reason(error)) {}

HistoryError::HistoryError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error(operation + "：" + path + "\n" + reason) {}

HistoryError::HistoryError(const HistoryError& first, const HistoryError& then)
    : std::runtime_error(std::string(first.what()) + "\n\n" + then.what()) {}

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
  return HistoryFolder(appFolder) + stamp + ".txt";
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
  const std::string index = HistoryIndexPath(appFolder);
  std::vector<std::string> lines;
  ReadLines(index, [&](std::string_view line) {
    if (NamesLog(line)) lines.emplace_back(line);
  });
  lines.push_back(logPath);
  RemoveStaleIndexTemporaries(appFolder);
  ReplaceTextFile(index, lines, held);
}

std::vector<std::string> ListHistoryLogs(const std::string& appFolder) {
  const std::string index = HistoryIndexPath(appFolder);
  std::vector<std::string> stamps;
  ReadLines(index, [&](std::string_view line) {
    const std::string_view path = Trim(line);
    if (NamesLog(path)) stamps.push_back(SplitFilePath(std::string(path)).Name);
  });
  std::reverse(stamps.begin(), stamps.end());
  return stamps;
}

void ReadHistoryLog(const std::string& appFolder, const std::string& stamp, std::vector<HistoryLine>& lines) {
  ReadLines(HistoryLogPath(appFolder, stamp), [&](std::string_view text) {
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
  if (onDisk != file_.Size())
    throw HistoryError("写入历史记录文件失败", Path(), "文件已被其他程序写入，未作截断");
  if (const int error = file_.Truncate(sizeBeforeLast_)) throw HistoryError("写入历史记录文件失败", Path(), error);
}

void HistoryLogWriter::Close() {
  if (const int error = file_.Sync()) throw HistoryError("保存历史记录文件失败", Path(), error);
  if (const int error = file_.Close()) throw HistoryError("关闭历史记录文件失败", Path(), error);
}

}  // namespace quenlo
