#include "core/fs/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "core/fs/SystemCall.h"

namespace quenlo::fs {

namespace {

// Marks the names of temporary files: hidden, and with a word no user types.
constexpr std::string_view kTemporaryMark = ".quenlo-temporary-";
constexpr std::size_t kTemporarySuffixLength = 6;  // the XXXXXX of mkostemp

}  // namespace

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      created_(other.created_),
      path_(std::move(other.path_)),
      mapped_(std::exchange(other.mapped_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  std::swap(fd_, other.fd_);
  std::swap(size_, other.size_);
  std::swap(created_, other.created_);
  std::swap(path_, other.path_);
  std::swap(mapped_, other.mapped_);
  return *this;
}

File::~File() {
  Unmap();
  if (fd_ >= 0) ::close(fd_);
}

// The program's own files are opened without waiting on a FIFO or a device and
// without following a final link, and stay open only when they are regular
// files: anything else put in their place could freeze or mislead the program.
int File::OpenRegular(const std::string& path, int flags) {
  path_ = path;
  size_ = 0;
  const int error = Run(Call::Open, path,
                        [&] { return fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666); });
  if (error == ELOOP) return kNotRegularFile;  // the final component is a link
  if (error != 0) return error;
  return KeepIfRegular();
}

int File::KeepIfRegular() {
  struct stat st {};
  if (const int statError = Run(Call::Stat, path_, [&] { return ::fstat(fd_, &st); })) return statError;
  if (!S_ISREG(st.st_mode)) {
    // Nothing was read or written, so closing has nothing to report.
    ::close(std::exchange(fd_, -1));
    return kNotRegularFile;
  }
  size_ = st.st_size;
  return 0;
}

int File::OpenToLookInto(const std::string& path) {
  path_ = path;
  size_ = 0;
  // Opening a device can act on it (a tape rewinds, a modem hangs up), so
  // only what is a regular file now is opened; the open file is checked
  // again, in case something else took its place meanwhile.
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); })) return error;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int error = Run(Call::Open, path, [&] { return fd_ = ::open(path.c_str(), flags | O_NOATIME); });
  // Only the file's owner may leave its access time alone.
  if (error == EPERM) error = Run(Call::Open, path, [&] { return fd_ = ::open(path.c_str(), flags); });
  if (error != 0) return error;
  return KeepIfRegular();
}

int File::OpenForAppend(const std::string& path) {
  const int error = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
  created_ = error == 0;
  return error == EEXIST ? OpenRegular(path, O_WRONLY | O_APPEND) : error;
}

int File::OpenForReading(const std::string& path) { return OpenRegular(path, O_RDONLY); }

int File::OpenForWriting(const std::string& path) { return OpenRegular(path, O_WRONLY); }

int File::OpenForLocking(const std::string& path) {
  // Read and write where allowed, as some network file systems lock only
  // files open for writing.
  const int error = OpenRegular(path, O_RDWR | O_CREAT);
  return error == EACCES || error == EROFS ? OpenRegular(path, O_RDONLY) : error;
}

int File::OpenFolderForLocking(const std::string& folder) {
  path_ = folder;
  size_ = 0;
  return Run(Call::Open, folder, [&] { return fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

int File::CreateTemporary(const std::string& path) {
  const std::size_t nameStart = path.rfind('/') + 1;
  std::string pattern = path.substr(0, nameStart) + "." + path.substr(nameStart) + std::string(kTemporaryMark) +
                        std::string(kTemporarySuffixLength, 'X');
  if (const int error = Run(Call::Open, path, [&] { return fd_ = ::mkostemp(pattern.data(), O_CLOEXEC); }))
    return error;
  path_ = pattern;
  size_ = 0;
  return 0;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() < 2 + kTemporaryMark.size() + kTemporarySuffixLength || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kTemporarySuffixLength);
  const std::string_view mark =
      name.substr(name.size() - kTemporarySuffixLength - kTemporaryMark.size(), kTemporaryMark.size());
  return mark == kTemporaryMark && std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

int File::Read(char* buffer, std::size_t size, std::size_t& got) {
  for (;;) {
    if (const int error = Fault(Call::Read, path_)) return error;
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int File::ReadAt(long long offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    if (const int error = Fault(Call::Read, path_)) return error;
    const ssize_t n = ::pread(fd_, buffer + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

int File::Map(const char*& data) {
  Unmap();
  data = nullptr;
  if (size_ == 0) return 0;
  if (const int error = Run(Call::Map, path_, [&] {
        mapped_ = ::mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
        if (mapped_ != MAP_FAILED) return 0;
        mapped_ = nullptr;
        return -1;
      }))
    return error;
  data = static_cast<const char*>(mapped_);
  return 0;
}

void File::Unmap() {
  // Unmapping a mapping this file made cannot fail.
  if (mapped_) ::munmap(std::exchange(mapped_, nullptr), static_cast<std::size_t>(size_));
}

int File::ModifiedTime(std::int64_t& seconds) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path_, [&] { return ::fstat(fd_, &st); })) return error;
  seconds = st.st_mtim.tv_sec;
  return 0;
}

int File::Write(std::string_view data) {
  while (!data.empty()) {
    if (const int error = Fault(Call::Write, path_)) return error;
    const int cut = Fault(Call::ShortWrite, path_);
    const std::size_t size = cut ? (data.size() + 1) / 2 : data.size();
    const ssize_t written = ::write(fd_, data.data(), size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    size_ += written;
    data.remove_prefix(static_cast<std::size_t>(written));
    if (cut) return cut;
  }
  return 0;
}

int File::WriteAt(long long offset, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = -1;
    if (const int error = Run(Call::Write, path_, [&] {
          return written = ::pwrite(fd_, data.data(), data.size(), static_cast<off_t>(offset));
        }))
      return error;
    offset += written;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int File::NextData(long long from, long long& start, long long& end) {
  if (const int error = Fault(Call::Seek, path_)) return error;
  const off_t data = ::lseek(fd_, static_cast<off_t>(from), SEEK_DATA);
  if (data == -1) {
    if (errno == ENXIO) {  // only a hole, or nothing, after from
      start = end = -1;
      return 0;
    }
    if (errno != EINVAL) return errno;
    // A file system that cannot tell holes: everything from here on is data.
    if (::lseek(fd_, static_cast<off_t>(from), SEEK_SET) == -1) return errno;
    start = from;
    end = std::numeric_limits<long long>::max();
    return 0;
  }
  const off_t hole = ::lseek(fd_, data, SEEK_HOLE);
  if (hole == -1 || ::lseek(fd_, data, SEEK_SET) == -1) return errno;
  start = data;
  end = hole;
  return 0;
}

int File::SizeOnDisk(long long& size) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path_, [&] { return ::fstat(fd_, &st); })) return error;
  size = st.st_size;
  return 0;
}

int File::Identity(Id& id) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path_, [&] { return ::fstat(fd_, &st); })) return error;
  id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return 0;
}

int File::Truncate(long long size) {
  const int error = Run(Call::Truncate, path_, [&] { return ::ftruncate(fd_, static_cast<off_t>(size)); });
  if (error == 0) size_ = size;
  return error;
}

int File::Sync() {
  return Run(Call::Sync, path_, [&] { return ::fsync(fd_); });
}

int File::TryLock() {
  for (;;) {
    if (const int error = Fault(Call::Lock, path_)) return error;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int File::Close() {
  if (const int error = Fault(Call::Close, path_)) return error;
  Unmap();
  // The descriptor is gone after close() whatever it answers.
  const int result = ::close(std::exchange(fd_, -1));
  return result == -1 ? errno : 0;
}

}  // namespace quenlo::fs
