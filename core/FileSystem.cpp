#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace quenlo::fs {

namespace {

// Marks the names of temporary files: hidden, and with a word no user types.
constexpr std::string_view kTemporaryMark = ".quenlo-temporary-";
constexpr std::size_t kTemporarySuffixLength = 6;  // the XXXXXX of mkostemp

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

int Fault(Call call, const std::string& path) { return Hook() ? Hook()(call, path) : 0; }

// Runs a system call that answers -1 on failure, unless the fault hook answers
// for it; returns 0 or the error number.
template <class SysCall>
int Run(Call call, const std::string& path, SysCall&& sysCall) {
  if (const int error = Fault(call, path)) return error;
  return sysCall() == -1 ? errno : 0;
}

int RenameAt2(const std::string& from, const std::string& to) {
  return Run(Call::Rename, from, [&] { return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); });
}

// On a case-insensitive file system the target under its other letter case
// is the file itself, which the kernel neither replaces nor renames in one
// step; two steps through an intermediate name change the letter case and
// still never replace anything. Where the target really is another entry (two
// hard links), the second step fails and the file goes back to its name.
int RenameThroughTemporary(const std::string& from, const std::string& to) {
  const std::string temporary = IntermediatePath(from, to);
  if (const int error = RenameAt2(from, temporary)) return error;
  const int error = RenameAt2(temporary, to);
  if (error == 0) return 0;
  if (const int back = RenameAt2(temporary, from)) return back;
  return error;
}

// For file systems without the no-replace flag: a new link fails where
// anything exists, so this never replaces either.
int LinkThenUnlink(const std::string& from, const std::string& to) {
  if (const int error = Run(Call::Link, to, [&] { return ::link(from.c_str(), to.c_str()); })) return error;
  const int error = RemoveFile(from);
  if (error == 0) return 0;
  // Keep one name only: the old one, which the caller still believes in.
  if (const int undo = RemoveFile(to)) return undo;
  return error;
}

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool FileExists(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); }) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::lstat(path.c_str(), &st); }) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); }) == 0 && S_ISDIR(st.st_mode);
}

bool AnythingAt(const std::string& path) {
  Kind kind{};
  return KindAt(path, kind) == 0;
}

namespace {
bool SameInode(const std::string& a, const std::string& b, struct stat& sa) {
  struct stat sb {};
  return Run(Call::Stat, a, [&] { return ::lstat(a.c_str(), &sa); }) == 0 &&
         Run(Call::Stat, b, [&] { return ::lstat(b.c_str(), &sb); }) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  return SameInode(a, b, sa);
}

bool SameSoleName(const std::string& a, const std::string& b) {
  struct stat sa {};
  return SameInode(a, b, sa) && sa.st_nlink == 1;
}

int MakeFolder(const std::string& path, unsigned mode) {
  return Run(Call::MakeFolder, path, [&] { return ::mkdir(path.c_str(), static_cast<mode_t>(mode)); });
}

int RemoveFile(const std::string& path) {
  return Run(Call::Unlink, path, [&] { return ::unlink(path.c_str()); });
}

std::string IntermediatePath(const std::string& from, const std::string& to) {
  // FNV-1a over both paths: the same paths give the same name in every
  // version and on every machine, which a library's hash does not promise.
  std::uint64_t hash = 14695981039346656037u;
  const auto add = [&](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211u;
    }
  };
  add(from);
  add(std::string_view("\0", 1));
  add(to);
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016" PRIx64, hash);
  return from.substr(0, from.rfind('/') + 1) + ".quenlo-rename-" + suffix;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (from == to) return FileExists(from) ? 0 : ENOENT;
  const int error = RenameAt2(from, to);
  if (error == EEXIST && SameFile(from, to)) return RenameThroughTemporary(from, to);
  if (error == EINVAL || error == ENOSYS) return LinkThenUnlink(from, to);
  return error;
}

int ReplaceFile(const std::string& from, const std::string& to) {
  return Run(Call::Rename, from, [&] { return ::rename(from.c_str(), to.c_str()); });
}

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
  const int error = Run(Call::Open, path, [&] {
    return fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  });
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
  const std::string_view mark = name.substr(name.size() - kTemporarySuffixLength - kTemporaryMark.size(), kTemporaryMark.size());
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

int ModifiedTime(const std::string& path, std::int64_t& seconds) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); })) return error;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  seconds = st.st_mtim.tv_sec;
  return 0;
}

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

int ForEachName(const std::string& folder, const std::function<void(std::string_view name)>& onName) {
  return ForEachEntry(folder, [&](std::string_view name, std::optional<Kind>) { onName(name); });
}

int ForEachEntry(const std::string& folder,
                 const std::function<void(std::string_view name, std::optional<Kind> kind)>& onEntry) {
  int fd = -1;
  if (const int error =
          Run(Call::ListFolder, folder, [&] { return fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }))
    return error;
  DIR* const dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);  // nothing was read; the error that counts is fdopendir's
    return error;
  }
  // Closes the folder should onEntry throw; the normal end checks closedir.
  struct Closer {
    DIR* dir;
    ~Closer() {
      if (dir) ::closedir(dir);
    }
  } closer{dir};
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    switch (entry->d_type) {
      case DT_UNKNOWN: onEntry(name, std::nullopt); break;
      case DT_DIR: onEntry(name, Kind::Folder); break;
      case DT_LNK: onEntry(name, Kind::Link); break;
      default: onEntry(name, Kind::File); break;
    }
  }
  closer.dir = nullptr;
  if (::closedir(dir) != 0 && error == 0) error = errno;
  return error;
}

int KindAt(const std::string& path, Kind& kind) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::lstat(path.c_str(), &st); })) return error;
  kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISLNK(st.st_mode) ? Kind::Link : Kind::File;
  return 0;
}

int RealPath(const std::string& path, std::string& real) {
  std::unique_ptr<char, decltype(&std::free)> resolved(nullptr, &std::free);
  if (const int error = Run(Call::ResolveLink, path, [&] {
        resolved.reset(::realpath(path.c_str(), nullptr));
        return resolved ? 0 : -1;
      }))
    return error;
  real = resolved.get();
  return 0;
}

int CheckWritable(const std::string& folder) {
  return Run(Call::Access, folder, [&] { return ::access(folder.c_str(), W_OK); });
}

int CurrentFolder(std::string& folder) {
  std::unique_ptr<char, decltype(&std::free)> current(nullptr, &std::free);
  if (const int error = Run(Call::CurrentFolder, {}, [&] {
        current.reset(::getcwd(nullptr, 0));
        return current ? 0 : -1;
      }))
    return error;
  folder = current.get();
  return 0;
}

std::string Reason(int error) {
  if (error == kNotRegularFile) return "不是普通文件";
  if (error == kFileTooLarge) return "文件过大，未读取";
  return std::strerror(error);
}

}  // namespace quenlo::fs
