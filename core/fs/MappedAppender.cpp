#include "core/fs/MappedAppender.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/fs/SystemCall.h"

namespace quenlo::fs {

namespace {

// A window holds some ten thousand lines of a common log; reserving it costs
// about as much as writing one line by a system call.
constexpr long long kWindowSize = 1 << 20;

// The longest tail that a killed appender can leave: a whole window of zeros
// and the line it was writing.
constexpr long long kLongestTail = kWindowSize + (64 << 10);

// Writes size bytes of zeros at offset, as the call given to the fault hook.
int WriteZeros(Call call, int fd, long long offset, long long size, const std::string& path) {
  static const std::vector<char> zeros(64 << 10, 0);
  while (size > 0) {
    const auto n = static_cast<std::size_t>(std::min<long long>(size, static_cast<long long>(zeros.size())));
    ssize_t written = -1;
    if (const int error =
            Run(call, path, [&] { return written = ::pwrite(fd, zeros.data(), n, static_cast<off_t>(offset)); }))
      return error;
    offset += written;
    size -= written;
  }
  return 0;
}

}  // namespace

MappedAppender::MappedAppender(MappedAppender&& other) noexcept
    : file_(std::move(other.file_)),
      size_(other.size_),
      windowStart_(other.windowStart_),
      fileEnd_(other.fileEnd_),
      window_(std::exchange(other.window_, nullptr)),
      needsLineBreak_(other.needsLineBreak_) {}

MappedAppender& MappedAppender::operator=(MappedAppender&& other) noexcept {
  std::swap(file_, other.file_);
  std::swap(size_, other.size_);
  std::swap(windowStart_, other.windowStart_);
  std::swap(fileEnd_, other.fileEnd_);
  std::swap(window_, other.window_);
  std::swap(needsLineBreak_, other.needsLineBreak_);
  return *this;
}

// An appender abandoned by an error already reported leaves its tail, which
// the next Open cuts away.
MappedAppender::~MappedAppender() { Unmap(); }

int MappedAppender::Open(const std::string& path) {
  // Read and write: the tail is read before it is cut.
  if (const int error = file_.OpenRegular(path, O_RDWR | O_CREAT | O_EXCL); error != EEXIST) {
    file_.created_ = error == 0;
    if (error != 0) return error;
  } else if (const int reopen = file_.OpenRegular(path, O_RDWR)) {
    return reopen;
  }
  size_ = file_.Size();
  // The tail a killed appender left: zeros, perhaps ended by the window's line
  // feed, after the start of the line it was writing, which had not reached
  // its end. Only a tail of zeros is taken for one: other bytes are never cut.
  const long long tailStart = std::max(0LL, size_ - kLongestTail);
  std::string tail(static_cast<std::size_t>(size_ - tailStart), '\0');
  std::size_t got = 0;
  if (const int error = file_.ReadAt(tailStart, tail.data(), tail.size(), got)) return error;
  tail.resize(got);
  std::size_t end = tail.size();
  if (end >= 2 && tail[end - 1] == '\n' && tail[end - 2] == '\0') --end;
  if (end > 0 && tail[end - 1] == '\0') {
    while (end > 0 && tail[end - 1] == '\0') --end;
    while (end > 0 && tail[end - 1] != '\n') --end;
    if (end > 0 || tailStart == 0) {
      size_ = tailStart + static_cast<long long>(end);
      if (const int error = file_.Truncate(size_)) return error;
    } else {
      end = tail.size();  // no line end near: not left by this program, and kept
    }
  }
  needsLineBreak_ = end > 0 && tail[end - 1] != '\n';
  fileEnd_ = size_;
  windowStart_ = size_;
  return 0;
}

int MappedAppender::Reserve() {
  Unmap();
  // The window would cover what another program appended behind this one.
  if (const int error = CheckNobodyAppended()) return error;
  const int fd = file_.fd_;
  const long long page = ::sysconf(_SC_PAGESIZE);
  const long long start = size_;
  // A disk too full for a whole window may still hold a smaller one.
  long long window = kWindowSize;
  int error = 0;
  for (;; window /= 2) {
    error = Run(Call::Allocate, file_.Path(), [&] { return ::fallocate(fd, 0, start, window); });
    if (error == EOPNOTSUPP) error = WriteZeros(Call::Allocate, fd, fileEnd_, start + window - fileEnd_, file_.Path());
    if (error == 0) break;
    // What a failed reservation took of the disk is given back.
    if (const int cut = file_.Truncate(fileEnd_)) return cut;
    if (error != ENOSPC || window <= page) return error;
  }
  const long long end = start + window;
  fileEnd_ = end;
  // A mapping starts at a page boundary.
  const long long mapStart = start / page * page;
  void* data = nullptr;
  if (const int mapError = Run(Call::Map, file_.Path(), [&] {
        data = ::mmap(nullptr, static_cast<std::size_t>(end - mapStart), PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                      static_cast<off_t>(mapStart));
        return data == MAP_FAILED ? -1 : 0;
      }))
    return mapError;
  window_ = static_cast<char*>(data);
  windowStart_ = mapStart;
  MarkWindowEnd();
  return 0;
}

void MappedAppender::MarkWindowEnd() {
  if (window_ && size_ < fileEnd_) window_[fileEnd_ - windowStart_ - 1] = '\n';
}

void MappedAppender::Unmap() {
  if (!window_) return;
  // Unmapping a mapping this appender made cannot fail.
  ::munmap(std::exchange(window_, nullptr), static_cast<std::size_t>(fileEnd_ - windowStart_));
}

int MappedAppender::Append(std::string_view data) {
  if (const int error = Fault(Call::Write, file_.Path())) return error;
  const int cut = Fault(Call::ShortWrite, file_.Path());
  if (needsLineBreak_) {
    needsLineBreak_ = false;
    if (const int error = Append("\r\n")) return error;
  }
  if (cut) data = data.substr(0, (data.size() + 1) / 2);
  while (!data.empty()) {
    if (!window_ || size_ == fileEnd_)
      if (const int error = Reserve()) return error;
    const auto n = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(data.size()), fileEnd_ - size_));
    std::memcpy(window_ + (size_ - windowStart_), data.data(), n);
    size_ += static_cast<long long>(n);
    data.remove_prefix(n);
  }
  return cut;
}

int MappedAppender::CheckNobodyAppended() {
  long long onDisk = 0;
  if (const int error = file_.SizeOnDisk(onDisk)) return error;
  return onDisk == fileEnd_ ? 0 : kWrittenByOthers;
}

int MappedAppender::TakeBack(long long size) {
  if (size >= size_) return 0;
  // Zeros written through the file reach the pages of the mapping; the bytes
  // are this appender's own, whoever wrote behind them.
  if (const int error = WriteZeros(Call::Truncate, file_.fd_, size, size_ - size, file_.Path())) return error;
  size_ = size;
  MarkWindowEnd();
  return CheckNobodyAppended();
}

int MappedAppender::Finish() {
  Unmap();
  if (fileEnd_ <= size_) return 0;
  const int check = CheckNobodyAppended();
  if (check == kWrittenByOthers) return 0;  // their bytes stay, behind the window's line feed
  if (check != 0) return check;
  if (const int error = file_.Truncate(size_)) return error;
  fileEnd_ = size_;
  return 0;
}

int MappedAppender::Sync() { return file_.Sync(); }

int MappedAppender::Close() {
  if (const int error = Finish()) return error;
  return file_.Close();
}

}  // namespace quenlo::fs
