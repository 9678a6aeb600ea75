#include "core/fs/LineReader.h"

#include <algorithm>

#include "core/fs/File.h"

namespace quenlo::fs {

int ForEachLine(const std::string& path, std::size_t maxLength, long long maxSize,
                const std::function<void(std::string_view line)>& onLine) {
  File file;
  if (const int error = file.OpenForReading(path)) return error;
  if (file.Size() > maxSize) return kFileTooLarge;
  const auto deliver = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() <= maxLength) onLine(line);
  };
  // The start of a line whose end is not read yet. It never grows much past
  // maxLength: once a line is known to be too long, or to run into a hole, the
  // rest of it is only looked through for its end.
  std::string pending;
  bool skipping = false;
  const auto passOver = [&] {
    pending.clear();
    skipping = true;
  };
  const auto take = [&](std::string_view chunk) {
    for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(end + 1)) {
      if (skipping) {
        skipping = false;
      } else if (pending.empty()) {
        deliver(chunk.substr(0, end));
      } else {
        pending.append(chunk.substr(0, end));
        deliver(pending);
        pending.clear();
      }
    }
    if (skipping) return;
    pending.append(chunk);
    if (pending.size() > maxLength + 1) passOver();  // too long even if it ends with a carriage return
  };
  char buffer[1 << 16];
  long long pos = 0;
  for (bool atEnd = false; !atEnd;) {
    long long start = 0;
    long long end = 0;
    if (const int error = file.NextData(pos, start, end)) return error;
    if (start < 0) {  // nothing but a hole up to the end, or the end itself
      long long size = 0;
      if (const int error = file.SizeOnDisk(size)) return error;
      if (size > pos) passOver();
      break;
    }
    if (start > pos) passOver();
    for (pos = start; pos < end;) {
      if (pos > maxSize) return kFileTooLarge;  // it grew while it was read
      std::size_t got = 0;
      const auto want = static_cast<std::size_t>(std::min<long long>(sizeof buffer, end - pos));
      if (const int error = file.Read(buffer, want, got)) return error;
      if (got == 0) {
        atEnd = true;
        break;
      }
      pos += static_cast<long long>(got);
      take(std::string_view(buffer, got));
    }
  }
  if (!skipping && !pending.empty()) deliver(pending);
  return file.Close();
}

int ReadWholeFile(const std::string& path, long long maxSize, std::string& content) {
  content.clear();
  File file;
  if (const int error = file.OpenToLookInto(path)) return error;
  if (file.Size() > maxSize) return kFileTooLarge;
  // One read of the size seen at the start, and more for a file that grows
  // meanwhile, up to the limit.
  std::size_t filled = 0;
  for (std::size_t want = static_cast<std::size_t>(file.Size()) + 1;; want = 1 << 16) {
    if (static_cast<long long>(filled) > maxSize) return kFileTooLarge;
    content.resize(filled + want);
    std::size_t got = 0;
    if (const int error = file.ReadAt(static_cast<long long>(filled), content.data() + filled, want, got)) return error;
    filled += got;
    if (got < want) break;
  }
  content.resize(filled);
  return file.Close();
}

}  // namespace quenlo::fs
